// The host's PDF: reading JPEG headers, and putting stored images in the place of their markers.
#define POINTERHOLDER_TRANSITION 4
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <fstream>

#include "core/pdf_compose.hpp"
#include "core/pdf_images.hpp"
#include "test_dir.hpp"

using namespace pelverin;
using pelverin::test_support::TestDir;

namespace {

// A JPEG's markers up to its frame header: SOI, an optional APP segment, SOFn with size and components.
std::string jpegHeader(unsigned char sof, int width, int height, int components, bool adobe = false) {
  std::string b = "\xFF\xD8";
  // The literal contains NUL bytes, so its length is given. 18 is the two marker bytes plus the 16
  // that the segment states as its own length (0x0010).
  b += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  // The literal that follows is split before "Adobe" because a hex escape takes in every hex digit
  // after it: written in one piece, "\x0E" would swallow the "A" and the "d".
  if (adobe)
    b += std::string(
        "\xFF\xEE\x00\x0E"
        "Adobe\x00\x64\x00\x00\x00\x00\x02",
        16);
  b += std::string("\xFF") + static_cast<char>(sof);
  // The segment length counts its own two bytes, then one for the precision, four for the size and
  // one for the number of components, which makes 8, and three more per component. Three
  // components give 17.
  int length = 8 + 3 * components;
  b += static_cast<char>(length >> 8);
  b += static_cast<char>(length & 0xFF);
  b += '\x08';
  // The height comes before the width, each with the high byte first: 1700 is written as 06 A4 and
  // 1202 as 04 B2.
  for (int v : {height >> 8, height & 0xFF, width >> 8, width & 0xFF}) b += static_cast<char>(v);
  b += static_cast<char>(components);
  // The braces build the string from three single characters, so the closing zero byte is kept.
  for (int c = 0; c < components; ++c) b += std::string{static_cast<char>(c + 1), '\x11', '\x00'};
  b += "\xFF\xD9";
  return b;
}

// A one-page PDF that draws each of the given 2 × 2 pictures (12 bytes of RGB each) in a box of its own.
void writeMarkedPdf(const std::string& path, const std::vector<std::string>& pictures) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
  std::string content;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Each picture gets a stream object of its own, even when the bytes are the same. Repeated
    // markers therefore start out as separate images in the printed file.
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, pictures[i]);
    image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(2));
    image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(2));
    image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
    // Set so that a test can tell whether a replaced image still carries entries of the marker.
    image.getDict().replaceKey("/Interpolate", QPDFObjectHandle::newBool(true));
    std::string name = "/Im" + std::to_string(i);
    xobjects.replaceKey(name, image);
    // Draws the picture 100 wide and 140 high with its left edge at 50 + 150 * i, so the second
    // starts at 200. q and Q save and restore the graphics state; without them each cm would
    // multiply onto the one before.
    content += "q 100 0 0 140 " + std::to_string(50 + 150 * i) + " 500 cm " + name + " Do Q\n";
  }
  QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
  QPDFWriter writer(pdf, path.c_str());
  writer.write();
}

// The picture that stands for image n: three bytes with the number, high byte first, then nine
// fixed bytes, together the 12 bytes of a 2 × 2 RGB picture. 70000 is 0x011170 and gives 01 11 70.
// The number has to fit in 24 bits, as higher bits are lost.
std::string marker(std::uint32_t n) {
  std::string p{static_cast<char>(n >> 16), static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)};
  return p + std::string("\xFE\x01\xFE\x01\xFE\x01\xFE\xFE\x01", 9);
}

}  // namespace

TEST(PdfImages, JpegHeaders) {
  auto baseline = jpegInfo(jpegHeader(0xC0, 1202, 1700, 3));
  ASSERT_TRUE(baseline);
  EXPECT_EQ(baseline->width, 1202);
  EXPECT_EQ(baseline->height, 1700);
  EXPECT_EQ(baseline->components, 3);
  auto progressiveGrey = jpegInfo(jpegHeader(0xC2, 900, 1300, 1));
  ASSERT_TRUE(progressiveGrey);
  EXPECT_EQ(progressiveGrey->components, 1);
  auto adobeCmyk = jpegInfo(jpegHeader(0xC0, 10, 10, 4, true));
  ASSERT_TRUE(adobeCmyk);
  // The only header here with the Adobe segment, which is what marks the four colour values as
  // inverted.
  EXPECT_TRUE(adobeCmyk->invertedCmyk);
  // Not JPEGs a PDF can carry: a PNG, a truncated header, a frame of 2 components, no frame before the scan.
  EXPECT_FALSE(jpegInfo("\x89PNG\r\n\x1a\n"));
  // 25 bytes end just after the precision: 2 for the start, 18 for the first segment, then marker,
  // length and precision. The frame header is found, but its size is cut off.
  EXPECT_FALSE(jpegInfo(jpegHeader(0xC0, 10, 10, 3).substr(0, 25)));
  EXPECT_FALSE(jpegInfo(jpegHeader(0xC0, 10, 10, 2)));
  EXPECT_FALSE(jpegInfo(std::string("\xFF\xD8\xFF\xDA\x00\x02", 6)));
}

TEST(PdfCompose, MarkersBecomeTheStoredImagesAndOtherPicturesStay) {
  TestDir dir;
  // As long as a marker but without its fixed bytes, so it must be taken for an ordinary picture.
  std::string other(12, '\x7F');
  // 70000 needs all three number bytes, while 1 uses only the last, so a mistake in reading the
  // higher bytes would show.
  writeMarkedPdf(dir / "printed.pdf", {marker(1), other, marker(70000)});
  ImageStore store(dir.path.string());
  const std::string jpeg = jpegHeader(0xC0, 1202, 1700, 3);
  store.addJpeg(1, jpeg);
  // Three pixels in one row: nine colour bytes and three alpha bytes, all different, so a swap or
  // a shift can't go unnoticed.
  RasterImage raster{3, 1, std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9), std::string("\x00\x80\xFF", 3)};
  store.addRaster(70000, raster);
  int reported = -1;
  // The progress callback overwrites its result each time, so reported ends as the page total only
  // if the last report was the one with done equal to total.
  int pages = composePdf(dir / "printed.pdf", dir / "out.pdf", store,
                         {[&](int done, int total) { reported = done == total ? total : -1; }, nullptr});
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(reported, 1);

  QPDF out;
  out.processFile((dir / "out.pdf").c_str());
  QPDFObjectHandle xobjects =
      QPDFPageDocumentHelper(out).getAllPages().at(0).getObjectHandle().getKey("/Resources").getKey("/XObject");
  QPDFObjectHandle placed = xobjects.getKey("/Im0");
  EXPECT_EQ(placed.getDict().getKey("/Filter").getName(), "/DCTDecode");
  EXPECT_EQ(placed.getDict().getKey("/Width").getIntValue(), 1202);
  EXPECT_EQ(placed.getDict().getKey("/ColorSpace").getName(), "/DeviceRGB");
  EXPECT_FALSE(placed.getDict().hasKey("/Interpolate"));
  // The raw data is the stream before any decoding. Equality with the input shows that the JPEG
  // was embedded as it came and not compressed again.
  auto raw = placed.getRawStreamData();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()), jpeg);
  // qpdf may compress a stream when it writes, so this picture is compared after decoding. The
  // same holds for the pixels and the alpha below.
  auto kept = xobjects.getKey("/Im1").getStreamData(qpdf_dl_generalized);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept->getBuffer()), kept->getSize()), other);
  QPDFObjectHandle lossless = xobjects.getKey("/Im2");
  auto pixels = lossless.getStreamData(qpdf_dl_generalized);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pixels->getBuffer()), pixels->getSize()), raster.rgb);
  // A PDF image has no alpha channel of its own; the transparency sits in a second image under
  // /SMask.
  auto alpha = lossless.getDict().getKey("/SMask").getStreamData(qpdf_dl_generalized);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(alpha->getBuffer()), alpha->getSize()), raster.alpha);
}

TEST(PdfCompose, TheFileIsTitledAndNamesItsProducer) {
  TestDir dir;
  writeMarkedPdf(dir / "printed.pdf", {marker(1)});
  ImageStore store(dir.path.string());
  store.addJpeg(1, jpegHeader(0xC0, 10, 10, 3));
  // Both texts contain a dash outside ASCII, so they also test the encoding of PDF text strings;
  // getUTF8Value turns them back for the comparison.
  const std::string title = "KTS-SF Substation — Sasolburg", product = "Pelverin — Ardensy Edition";
  composePdf(dir / "printed.pdf", dir / "out.pdf", store, {}, {title, product});
  QPDF out;
  out.processFile((dir / "out.pdf").c_str());
  QPDFObjectHandle info = out.getTrailer().getKey("/Info");
  ASSERT_TRUE(info.isDictionary());
  EXPECT_EQ(info.getKey("/Title").getUTF8Value(), title);
  EXPECT_EQ(info.getKey("/Producer").getUTF8Value(), product);
  EXPECT_EQ(info.getKey("/Creator").getUTF8Value(), product);
}

TEST(PdfCompose, AnImagePrintedInManyPlacesIsInTheFileOnce) {
  TestDir dir;
  writeMarkedPdf(dir / "printed.pdf", {marker(5), marker(6), marker(5), marker(5)});
  ImageStore store(dir.path.string());
  const std::string jpeg = jpegHeader(0xC0, 900, 300, 3);
  store.addJpeg(5, jpeg);
  store.addJpeg(6, jpegHeader(0xC0, 20, 30, 3));
  composePdf(dir / "printed.pdf", dir / "out.pdf", store, {});

  QPDF out;
  out.processFile((dir / "out.pdf").c_str());
  QPDFObjectHandle xobjects =
      QPDFPageDocumentHelper(out).getAllPages().at(0).getObjectHandle().getKey("/Resources").getKey("/XObject");
  // Object and generation number identify an object in a PDF. Equal numbers mean that the places
  // share one image, where equal bytes alone could be copies.
  QPDFObjGen logo = xobjects.getKey("/Im0").getObjGen();
  EXPECT_EQ(xobjects.getKey("/Im2").getObjGen(), logo);
  EXPECT_EQ(xobjects.getKey("/Im3").getObjGen(), logo);
  EXPECT_NE(xobjects.getKey("/Im1").getObjGen(), logo);
  int images = 0;
  // Goes through all the objects of the file and not just those on the page, so a leftover marker
  // or a second copy would be counted too. Four places with two different images must give 2.
  for (QPDFObjectHandle object : out.getAllObjects())
    if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image")) ++images;
  EXPECT_EQ(images, 2);
  auto raw = xobjects.getKey("/Im3").getRawStreamData();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()), jpeg);
}

TEST(PdfCompose, RefusesMissingOrUnplacedImagesAndLeavesNoFileWhenCancelled) {
  TestDir dir;
  writeMarkedPdf(dir / "printed.pdf", {marker(2)});
  const std::string jpeg = jpegHeader(0xC0, 10, 10, 3);
  {
    // Each case has a store of its own, because the images added to one would change the outcome
    // of the next.
    ImageStore store(dir.path.string());
    store.addJpeg(1, jpeg);
    EXPECT_THROW(composePdf(dir / "printed.pdf", dir / "out.pdf", store, {}),
                 std::runtime_error);  // 2 was never handed over
  }
  {
    ImageStore store(dir.path.string());
    store.addJpeg(2, jpeg);
    // Image 2 has its place, so the extra image 3 is the only reason to refuse. Markers and stored
    // images have to match in both directions.
    store.addJpeg(3, jpeg);
    EXPECT_THROW(composePdf(dir / "printed.pdf", dir / "out.pdf", store, {}), std::runtime_error);  // 3 is on no page
  }
  ImageStore store(dir.path.string());
  store.addJpeg(2, jpeg);
  // The images match this time, so only the cancel callback, which answers true at once, can stop
  // the work. It has an exception type of its own, so a caller can tell a cancelled run from a
  // failed one. The progress callback may be null.
  EXPECT_THROW(composePdf(dir / "printed.pdf", dir / "out.pdf", store, {nullptr, [] { return true; }}), PdfCancelled);
  // None of the three attempts in this test may leave a file at the output path.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}
