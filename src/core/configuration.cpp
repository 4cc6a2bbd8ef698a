/*
 * Assembles the ApplicationContext from constants compiled into the program, and derives the
 * package details from the product name, line and version. The byte tables are referred to through
 * spans, not copied, so they must outlive the context. The asset and its script hash are stored
 * under the same path, by which they are looked up when the page is served.
 */
#include "configuration.hpp"

#include <stdexcept>

#include "embedded.hpp"
#include "init_scripts.hpp"

namespace pelverin {

SemanticVersion parseSemanticVersion(const std::string& text) {
  SemanticVersion v;
  int* parts[] = {&v.major, &v.minor, &v.patch};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    std::size_t end = pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Nine digits at most, 999999999, fit a 32-bit int, so stoi cannot overflow. An empty part, as
    // in "1..2", is refused here.
    if (end == pos || end - pos > 9) throw std::invalid_argument("not a semantic version: " + text);
    *parts[i] = std::stoi(text.substr(pos, end - pos));
    if (i < 2) {
      if (end >= text.size() || text[end] != '.') throw std::invalid_argument("not a semantic version: " + text);
      pos = end + 1;
    } else if (end != text.size()) {
      // The third number must end the text: "1.2.3" passes, "1.2.3-beta" does not.
      throw std::invalid_argument("not a semantic version: " + text);
    }
  }
  return v;
}

static std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The description is the product line with a hyphen-minus in place of the title's em dash.
static std::string plainDescription(const std::string& line) {
  const std::string emDash = "\xE2\x80\x94";
  std::string out;
  for (std::size_t pos = 0; pos < line.size();) {
    // The dash takes three bytes in UTF-8, so a match skips all three and writes one. Near the end
    // compare sees fewer bytes and simply does not match.
    if (line.compare(pos, emDash.size(), emDash) == 0) {
      out += '-';
      pos += emDash.size();
    } else {
      out += line[pos++];
    }
  }
  return out;
}

ApplicationContext buildApplicationContext() {
  using namespace generated;
  ApplicationContext c;

  WindowSettings main;
  main.label = kMainWindowLabel;
  main.url = "index.html";
  main.title = kProductLine;
  main.width = 1440;
  main.height = 900;
  main.minWidth = 1024;
  main.minHeight = 700;

  c.configuration.productName = kProductName;
  c.configuration.productLine = kProductLine;
  c.configuration.version = kVersion;
  c.configuration.identifier = kIdentifier;
  c.configuration.windows = {main};
  c.configuration.security.contentSecurityPolicy = kSecurityPolicy;
  c.configuration.pageFolder = "../dist";
  c.configuration.bundleIcons = {"icons/32x32.png", "icons/128x128.png", "icons/icon.ico"};

  // The decoded size must be exact, because decoding fails on any other length.
  c.pageAssets.assets["/index.html"] = Asset{{kPageBrotli, kPageBrotliSize}, kPageSize, "text/html"};
  c.pageAssets.hashes["/index.html"] = {kPageScriptHash};

  c.windowIcon16Rgba = {kIcon16Rgba, kIcon16RgbaSize};
  c.icon32Png = {kIcon32Png, kIcon32PngSize};
  c.icon128Png = {kIcon128Png, kIcon128PngSize};

  // A malformed version throws here, so no context is built.
  c.packageInfo = {kProductName, parseSemanticVersion(kVersion), plainDescription(kProductLine),
                   lowerAscii(kProductName)};
  c.pageApiScripts = pageApiScripts();
  c.accessTable = commandAccessTable();
  return c;
}

}  // namespace pelverin
