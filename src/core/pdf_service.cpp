/*
 * Makes one PDF at a time from images handed over beforehand. A begin opens a fresh image store
 * and issues a token, images are added under that token, and a save or print then has the page
 * printed to a file and the stored images composed into it. The store, token, stage and counts are
 * guarded by one mutex, which is released during the slow work so that progress can be read
 * meanwhile. Each making uses up its store, so the next one needs a new begin.
 */
#include "pdf_service.hpp"

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include "pdf_compose.hpp"

namespace pelverin {

namespace fs = std::filesystem;

namespace {

// Holds the service busy for one making and marks it idle again, however it ends.
struct Busy {
  explicit Busy(std::atomic<bool>& flag) : flag_(flag) {
    // The exchange sets the flag and reads its old value in one step, so of two callers only one
    // gets false. When this throws, the destructor does not run, and the flag of the making in
    // progress stays set.
    if (flag_.exchange(true)) throw std::runtime_error("A PDF is already being made; wait until it is done.");
  }
  ~Busy() { flag_ = false; }
  std::atomic<bool>& flag_;
};

}  // namespace

std::string PdfService::begin() {
  if (busy_) throw std::runtime_error("A PDF is already being made; wait until it is done.");
  // Made before the lock is taken and before any member changes, so a failure here leaves the
  // earlier PDF's state as it was.
  auto store = std::make_shared<ImageStore>(backend_.scratchFolder());
  std::random_device random;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    // Eight hex digits and the closing zero byte; four such parts give a token of 32 characters.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    token += part;
  }
  std::lock_guard lock(mutex_);
  token_ = token;
  store_ = std::move(store);
  cancelled_ = false;
  stage_ = "images";
  done_ = total_ = 0;
  return token;
}

std::pair<int, int> PdfService::addImage(const std::string& token, std::uint32_t number, std::string_view bytes) {
  std::shared_ptr<ImageStore> store;
  {
    std::lock_guard lock(mutex_);
    if (token.empty() || token != token_) throw std::runtime_error("This page image belongs to no PDF being made.");
    // This copy keeps the store and its folder alive while the image is written, even if the
    // service lets go of the store in the meantime.
    store = store_;
  }
  if (!store) throw std::runtime_error("No PDF has been started.");
  if (cancelled_) throw PdfCancelled();
  // The number must fit the three 8-bit channels of a marker's first pixel, hence the limit of 24
  // bits.
  if (number == 0 || number > 0xFFFFFF) throw std::runtime_error("A page image's number must be from 1 to 16777215");
  const std::string what = "Page image " + std::to_string(number);
  const StoredImage* image = nullptr;
  if (jpegInfo(bytes)) {
    image = &store->addJpeg(number, bytes);
  } else {
    auto raster = backend_.decodeImage(bytes);
    if (!raster) throw std::runtime_error(what + " could not be read as an image");
    image = &store->addRaster(number, *raster);
  }
  std::lock_guard lock(mutex_);
  // Counts the distinct numbers in the store, so an image sent again under the same number does
  // not raise it.
  done_ = static_cast<int>(store->size());
  return {image->width, image->height};
}

int PdfService::make(const std::string& out, const std::string& title) {
  std::shared_ptr<ImageStore> store;
  {
    std::lock_guard lock(mutex_);
    store = store_;
    stage_ = "layout";
    done_ = total_ = 0;
  }
  if (!store) throw std::runtime_error("No PDF has been started.");
  // Runs on success, failure and cancel alike. It is declared after the local store pointer and so
  // is destroyed before it; the folder goes when the last holder lets go.
  struct Finish {
    PdfService& s;
    ~Finish() {
      std::lock_guard lock(s.mutex_);
      s.store_.reset();  // the working files go with the store
      s.token_.clear();
      s.stage_ = "idle";
    }
  } finish{*this};
  if (cancelled_) throw PdfCancelled();
  const std::string printed = (fs::path(store->folder()) / "printed.pdf").string();
  backend_.printPageToPdf(printed);
  // The print call is given no way to see a cancel, so the flag is looked at before and after it.
  if (cancelled_) throw PdfCancelled();
  {
    std::lock_guard lock(mutex_);
    stage_ = "pages";
  }
  ComposeCallbacks callbacks;
  callbacks.cancelled = [this] { return cancelled_.load(); };
  callbacks.progress = [this](int done, int total) {
    std::lock_guard lock(mutex_);
    done_ = done;
    total_ = total;
  };
  return composePdf(printed, out, *store, callbacks, {title, producer_});
}

int PdfService::save(const std::string& path, const std::string& title) {
  Busy busy(busy_);
  // Written beside the target first, so that a failure or a cancel leaves an earlier file there whole.
  std::string part = path + ".part";
  // Whatever fails, in the making or the renaming, the partial file is removed and the same
  // exception goes on to the caller.
  try {
    int pages = make(part, title);
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) throw std::runtime_error("Writing the file " + path + " failed: " + ec.message());
    return pages;
  } catch (...) {
    std::remove(part.c_str());
    throw;
  }
}

bool PdfService::print(const std::string& title) {
  Busy busy(busy_);
  std::string folder = backend_.scratchFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string pdf = (fs::path(folder) / "paper-print.pdf").string();
  // Deletes the PDF when this method ends, also after an exception, so the backend must be done
  // with the file when printOnPaper returns.
  struct Remove {
    std::string path;
    ~Remove() { std::remove(path.c_str()); }
  } remove{pdf};
  make(pdf, title);
  return backend_.printOnPaper(pdf, title);
}

PdfProgress PdfService::progress() const {
  std::lock_guard lock(mutex_);
  return PdfProgress{stage_, done_, total_};
}

}  // namespace pelverin
