/*
 * Turns the printed PDF, in which small marker images stand for the page images, into the final
 * file with the stored images in their places. composePdf finds the markers, reads a number from
 * each and lets placeImage rewrite its dictionary; the image bytes are only registered with
 * StoredFiles and are read while qpdf writes, so the stored files must stay in place until
 * composePdf returns. Repeated images and fonts are then shared and the document information is
 * set. Cancelling travels as a PdfCancelled exception, out of the middle of writing too.
 */
#include "pdf_compose.hpp"

// This must stand before the qpdf headers, which read it: with 4 they use std::shared_ptr alone,
// as the code below does.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pelverin {

namespace {

// The last nine of a marker's twelve bytes. They are compared exactly, so a marker must come
// through printing without any loss.
constexpr unsigned char kMarkerPixels[9] = {254, 1, 254, 1, 254, 1, 254, 254, 1};

// Hands qpdf the stored files' bytes while it writes, one stream at a time.
class StoredFiles : public QPDFObjectHandle::StreamDataProvider {
 public:
  StoredFiles(std::function<bool()> cancelled) : cancelled_(std::move(cancelled)) {}
  void add(QPDFObjGen stream, std::string file) { files_[stream] = std::move(file); }
  // qpdf calls this from writer.write() for each registered stream. The file is copied in pieces
  // of 64 KiB, so a large image is never held whole here.
  void provideStreamData(QPDFObjGen const& stream, Pipeline* pipeline) override {
    if (cancelled_ && cancelled_()) throw PdfCancelled();
    auto it = files_.find(stream);
    if (it == files_.end()) throw std::runtime_error("A page image is missing from the PDF being written");
    std::ifstream in(it->second, std::ios::binary);
    if (!in) throw std::runtime_error("A stored page image could not be read back: " + it->second);
    std::vector<char> chunk(1 << 16);
    while (in) {
      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      // The last read usually comes up short and sets the end-of-file state, yet its bytes still
      // count: a file of 100000 bytes arrives as 65536 and then 34464. A file of exactly 65536
      // bytes ends with a read of 0, which is skipped.
      if (in.gcount() > 0)
        pipeline->write(reinterpret_cast<unsigned char const*>(chunk.data()), static_cast<size_t>(in.gcount()));
    }
    // Without finish, the stages behind the pipeline would not flush what they still hold.
    pipeline->finish();
  }

 private:
  std::function<bool()> cancelled_;
  std::map<QPDFObjGen, std::string> files_;
};

// Passes qpdf's percentage on to a function, which may throw to stop the writing.
class WriteProgress : public QPDFWriter::ProgressReporter {
 public:
  WriteProgress(std::function<void(int)> report) : report_(std::move(report)) {}
  void reportProgress(int percent) override { report_(percent); }

 private:
  std::function<void(int)> report_;
};

const char* colourSpace(int components) {
  return components == 1 ? "/DeviceGray" : components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
}

// Gives the marker stream the stored image's data and description.
void placeImage(QPDF& pdf, QPDFObjectHandle marker, const StoredImage& image,
                const std::shared_ptr<StoredFiles>& files) {
  // These entries describe the marker's own pixels; one left behind, such as a mask or a decode
  // array, would be applied to the stored image. They go first because /Decode and /SMask may be
  // set anew below.
  QPDFObjectHandle dict = marker.getDict();
  for (const char* key : {"/SMask", "/Mask", "/Decode", "/Intent", "/Interpolate", "/ImageMask", "/Alternates"})
    dict.removeKey(key);
  dict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.width));
  dict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.height));
  dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
  // An image that is not a JPEG is stored as plain RGB, three bytes a pixel, so its components
  // field is not consulted.
  dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colourSpace(image.jpeg ? image.components : 3)));
  // The array turns each of the four channels round: a sample of 255 is read as 0 and a sample of
  // 0 as full ink.
  if (image.invertedCmyk) dict.replaceKey("/Decode", QPDFObjectHandle::parse("[1 0 1 0 1 0 1 0]"));
  files->add(marker.getObjGen(), image.file);
  // A JPEG keeps its own encoding and is only labelled with its filter. A null filter declares the
  // bytes as unencoded, which lets the writer compress them.
  marker.replaceStreamData(files, image.jpeg ? QPDFObjectHandle::newName("/DCTDecode") : QPDFObjectHandle::newNull(),
                           QPDFObjectHandle::newNull());
  // The alpha file holds one grey byte per pixel at the image's own size. It becomes a separate
  // stream attached as the soft mask, where 0 is transparent and 255 opaque.
  if (!image.alphaFile.empty()) {
    QPDFObjectHandle mask = QPDFObjectHandle::newStream(&pdf);
    QPDFObjectHandle maskDict = mask.getDict();
    maskDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    maskDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    maskDict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.width));
    maskDict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.height));
    maskDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    maskDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
    files->add(mask.getObjGen(), image.alphaFile);
    mask.replaceStreamData(files, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    dict.replaceKey("/SMask", mask);
  }
}

// A cheap test on the dictionary alone, so that composePdf need not decode every stream of the
// file. An ordinary image of 2 by 2 pixels passes too and is sorted out by markerNumber. A missing
// or non-integer entry counts as -1 and so never matches.
bool isMarkerCandidate(QPDFObjectHandle& object) {
  if (!object.isStream()) return false;
  QPDFObjectHandle dict = object.getDict();
  auto integer = [&](const char* key) {
    QPDFObjectHandle v = dict.getKey(key);
    return v.isInteger() ? v.getIntValue() : -1;
  };
  return dict.getKey("/Subtype").isNameAndEquals("/Image") && integer("/Width") == 2 && integer("/Height") == 2 &&
         integer("/BitsPerComponent") == 8;
}

// The printed pages may embed the same font file several times over; each font descriptor is pointed at the
// first copy, and the others are no longer written.
void shareFontFiles(QPDF& pdf) {
  std::map<std::string, QPDFObjectHandle> first;
  for (QPDFObjectHandle object : pdf.getAllObjects()) {
    if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/FontDescriptor")) continue;
    for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
      QPDFObjectHandle file = object.getKey(key);
      if (!file.isStream()) continue;
      auto raw = file.getRawStreamData();
      std::string bytes(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
      // The dictionary is part of the key, because equal raw bytes mean the same font only when
      // they are also described alike.
      std::string identity = file.getDict().unparse() + '\n' + bytes;
      auto [it, fresh] = first.emplace(std::move(identity), file);
      // Once no descriptor refers to a copy, the writer leaves it out, as it writes only what can
      // be reached from the trailer.
      if (!fresh) object.replaceKey(key, it->second);
    }
  }
}

// Points every reference to a stream in `replaced` at its replacement, in every object of the file (in their
// direct dictionaries and arrays too: a page's resources are often written inside the page).
void redirectReferences(QPDF& pdf, const std::map<QPDFObjGen, QPDFObjectHandle>& replaced) {
  // Only direct values are followed. An indirect one that is not replaced is left alone, since the
  // loop below visits it as an object of its own; following it would also run in circles, for
  // instance from a page to its parent and back.
  std::function<void(QPDFObjectHandle)> visit = [&](QPDFObjectHandle object) {
    auto target = [&](QPDFObjectHandle& value) -> const QPDFObjectHandle* {
      if (!value.isIndirect()) return nullptr;
      auto it = replaced.find(value.getObjGen());
      return it == replaced.end() ? nullptr : &it->second;
    };
    if (object.isStream()) object = object.getDict();
    if (object.isDictionary()) {
      for (const std::string& key : object.getKeys()) {
        QPDFObjectHandle value = object.getKey(key);
        if (const QPDFObjectHandle* to = target(value))
          object.replaceKey(key, *to);
        else if (!value.isIndirect())
          visit(value);
      }
    } else if (object.isArray()) {
      for (int i = 0; i < object.getArrayNItems(); ++i) {
        QPDFObjectHandle value = object.getArrayItem(i);
        if (const QPDFObjectHandle* to = target(value))
          object.setArrayItem(i, *to);
        else if (!value.isIndirect())
          visit(value);
      }
    }
  };
  for (QPDFObjectHandle object : pdf.getAllObjects()) visit(object);
}

// Sets the document information's title, producer and creator (text strings, in UTF-16 where they need it).
void describeDocument(QPDF& pdf, const PdfDocumentInfo& info) {
  // With neither text given, the information in the printed file stays as it is. The creator is
  // set only together with the producer and gets the same text.
  if (info.title.empty() && info.producer.empty()) return;
  QPDFObjectHandle trailer = pdf.getTrailer();
  QPDFObjectHandle dictionary = trailer.getKey("/Info");
  // A printed file without an information dictionary gets a new one, made indirect because the
  // trailer refers to it by reference.
  if (!dictionary.isDictionary()) {
    dictionary = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", dictionary);
  }
  if (!info.title.empty()) dictionary.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(info.title));
  if (!info.producer.empty()) {
    dictionary.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(info.producer));
    dictionary.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(info.producer));
  }
}

}  // namespace

std::optional<std::uint32_t> markerNumber(std::string_view pixels) {
  // Twelve bytes are 2 by 2 pixels of three bytes each: the first pixel carries the number and the
  // other three the fixed pattern.
  if (pixels.size() != 12) return std::nullopt;
  for (int i = 0; i < 9; ++i)
    if (static_cast<unsigned char>(pixels[3 + i]) != kMarkerPixels[i]) return std::nullopt;
  // The step through unsigned char keeps bytes from 128 up from turning negative. The first byte
  // is the highest: 0, 1, 44 gives 256 + 44 = 300, and the largest number is 16777215.
  auto at = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(pixels[i])); };
  return (at(0) << 16) | (at(1) << 8) | at(2);
}

int composePdf(const std::string& printed, const std::string& out, const ImageStore& images,
               const ComposeCallbacks& callbacks, const PdfDocumentInfo& info) {
  // Either callback may be empty; without this one the work is never cancelled.
  auto cancelled = [&] { return callbacks.cancelled && callbacks.cancelled(); };
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  try {
    pdf.processFile(printed.c_str());
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("The printed pages could not be read: ") + e.what());
  }
  const int pages = static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
  auto files = std::make_shared<StoredFiles>(callbacks.cancelled);
  // An image printed on many pages (the company's logo on every sheet) is printed with a marker each time; the
  // first marker of its number takes the image, and the others are pointed at it, so the file holds it once.
  std::map<std::uint32_t, QPDFObjectHandle> placed;
  std::map<QPDFObjGen, QPDFObjectHandle> repeated;
  // The list is taken before the loop starts, so the mask streams that placeImage adds are not
  // visited.
  for (QPDFObjectHandle object : pdf.getAllObjects()) {
    if (cancelled()) throw PdfCancelled();
    if (!isMarkerCandidate(object)) continue;
    std::shared_ptr<Buffer> data;
    try {
      data = object.getStreamData(qpdf_dl_generalized);
    } catch (const std::exception&) {
      continue;  // not a stream this reader can decode, so not one of ours
    }
    auto number = markerNumber(std::string_view(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
    if (!number) continue;
    const StoredImage* image = images.find(*number);
    if (!image)
      throw std::runtime_error("The printed pages ask for page image " + std::to_string(*number) +
                               ", which was not handed over");
    // If number 7 is printed on three sheets, the first marker takes the image and the other two
    // are noted in repeated, to be redirected in a single walk after the loop.
    auto [first, fresh] = placed.emplace(*number, object);
    if (fresh)
      placeImage(pdf, object, *image, files);
    else
      repeated.emplace(object.getObjGen(), first->second);
  }
  if (!repeated.empty()) redirectReferences(pdf, repeated);
  // Each number in placed was found in images, so a difference in size means images without a
  // marker: with 10 stored and 8 placed the message says "2 of 10".
  if (placed.size() != images.size())
    throw std::runtime_error(std::to_string(images.size() - placed.size()) + " of " + std::to_string(images.size()) +
                             " page images were not found on the printed pages");

  shareFontFiles(pdf);
  describeDocument(pdf, info);
  QPDFWriter writer(pdf, out.c_str());
  writer.setDecodeLevel(qpdf_dl_none);  // the printed streams are copied as they are
  writer.setCompressStreams(true);      // the pixels of images other than JPEGs are compressed losslessly
  writer.setObjectStreamMode(qpdf_o_preserve);
  writer.registerProgressReporter(std::make_shared<WriteProgress>([&](int percent) {
    // Cancelling is tested here as well as in StoredFiles, which is asked only for image streams.
    // The percentage is reported as pages, rounded down: 55 percent of 40 pages is 22.
    if (cancelled()) throw PdfCancelled();
    if (callbacks.progress) callbacks.progress(pages * percent / 100, pages);
  }));
  try {
    writer.write();
  } catch (const PdfCancelled&) {
    std::remove(out.c_str());
    throw;
  } catch (const std::exception& e) {
    std::remove(out.c_str());
    throw std::runtime_error(std::string("The PDF could not be written: ") + e.what());
  }
  return pages;
}

}  // namespace pelverin
