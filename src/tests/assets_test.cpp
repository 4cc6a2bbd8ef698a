// The embedded page and its policy as the host serves them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/assets.hpp"
#include "core/configuration.hpp"
#include "core/embedded.hpp"
#include "core/policy.hpp"

using namespace pelverin;

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison needs. A
// file that cannot be opened gives an empty text, so the comparison then fails instead of the
// read.
static std::string readWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The policy is compared as a whole text, so a changed or reordered directive must be changed here
// too. The server origin alone is taken from the generated values and may differ between builds.
TEST(Policy, StoredTextWithTheServerOrigin) {
  const std::string origin = generated::kServerOrigin;
  EXPECT_EQ(std::string(generated::kSecurityPolicy), "default-src 'self'; connect-src 'self' " + origin +
                                                         "; img-src 'self' data: blob:; worker-src blob:; style-src "
                                                         "'self' 'unsafe-inline'; script-src 'self' 'unsafe-inline'");
}

// The hashes belong before the semicolon that ends script-src, or at the end of the text when it
// comes last. The last case shows that the directive's name must match whole: script-src-elem
// begins with the same letters but stays as it was.
TEST(Policy, HashesGoToTheEndOfScriptSrcOnly) {
  struct Case {
    std::string policy, expected;
  } cases[] = {
      {"default-src 'self'; script-src 'self' 'unsafe-inline'",
       "default-src 'self'; script-src 'self' 'unsafe-inline' 'sha256-A' 'sha256-B'"},
      {"script-src 'self'; img-src 'self'", "script-src 'self' 'sha256-A' 'sha256-B'; img-src 'self'"},
      {"default-src 'self'", "default-src 'self'"},  // no script-src: nothing to extend
      {"script-src-elem 'self'; script-src 'none'", "script-src-elem 'self'; script-src 'none' 'sha256-A' 'sha256-B'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(appendScriptHashes(c.policy, {"'sha256-A'", "'sha256-B'"}), c.expected) << c.policy;
}

TEST(PageAsset, DecodesBackToTheBuiltPageByteForByte) {
  const auto context = buildApplicationContext();
  ASSERT_EQ(context.pageAssets.assets.size(), 1u);
  auto response = serveAsset(context, "/index.html");
  // Stops here when nothing is served, since the lines below dereference the response.
  ASSERT_TRUE(response);
  EXPECT_EQ(response->body, readWhole(PELVERIN_PAGE_HTML));
  EXPECT_EQ(response->mimeType, "text/html");
  // The page exists in the binary only compressed, at a fraction of its size.
  EXPECT_LT(context.pageAssets.assets.at("/index.html").brotli.size() * 2, response->body.size());
}

TEST(PageAsset, HeaderPolicyEndsWithTheHashOfThePagesOneInlineScript) {
  const auto context = buildApplicationContext();
  auto response = serveAsset(context, "/index.html");
  ASSERT_TRUE(response);
  const std::string hash = generated::kPageScriptHash;
  // A SHA-256 digest has 32 bytes, which base64 writes as 44 characters ending in one "=". With
  // the 8 characters of "'sha256-" in front and the closing quote, that makes 8 + 44 + 1 = 53.
  ASSERT_EQ(hash.size(), 53u);
  EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("='"));
  // Plain appending gives the right text because script-src is the last directive of the stored
  // policy. If another directive followed it, the hash would land there and this expectation would
  // no longer describe the policy.
  EXPECT_EQ(response->contentSecurityPolicy, std::string(generated::kSecurityPolicy) + " " + hash);
  // The built page carries the same policy in its meta element.
  EXPECT_NE(response->body.find("content=\"" + response->contentSecurityPolicy + "\""), std::string::npos);
  // The policy the window's view is made with, for the page it hands over itself, is the same, read undecoded.
  EXPECT_EQ(assetPolicy(context, "/index.html"), response->contentSecurityPolicy);
}

// Paths are looked up exactly as given: no default document, no added slash, no resolving of "..",
// and no query cut off. Both functions must turn a path down, since a result from either one fails
// the test.
TEST(PageAsset, OtherPathsAreNotServed) {
  const auto context = buildApplicationContext();
  for (const char* path : {"/", "/index.htm", "index.html", "/../index.html", "/index.html?x", "/favicon.ico"})
    EXPECT_FALSE(serveAsset(context, path) || assetPolicy(context, path)) << path;
}

// Damages the input in two ways: a stream cut in half, and a whole stream whose stated size is one
// byte too small. The second shows that the decoder holds its output to decodedSize and does not
// just trust the stream's own end.
TEST(PageAsset, DamagedStreamIsAnError) {
  const auto context = buildApplicationContext();
  const auto& asset = context.pageAssets.assets.at("/index.html");
  EXPECT_THROW(brotliDecode(asset.brotli.subspan(0, asset.brotli.size() / 2), asset.decodedSize), std::runtime_error);
  EXPECT_THROW(brotliDecode(asset.brotli, asset.decodedSize - 1), std::runtime_error);
}

TEST(Configuration, WindowAndPackageValues) {
  const auto c = buildApplicationContext();
  ASSERT_EQ(c.configuration.windows.size(), 1u);
  const auto& w = c.configuration.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  // The three escaped bytes are the UTF-8 form of an em dash. The space after them matters, as a
  // hex escape takes in every hex digit that follows. The package description further down has a
  // plain hyphen instead.
  EXPECT_EQ(w.title, "Pelverin \xE2\x80\x94 Ardensy Edition");
  // Comparing tuples checks width, height and both minimums in one expectation, in that order.
  EXPECT_EQ(std::tie(w.width, w.height, w.minWidth, w.minHeight), std::make_tuple(1440, 900, 1024, 700));
  EXPECT_TRUE(w.centre);
  EXPECT_FALSE(w.devTools);
  EXPECT_EQ(c.packageInfo.description, "Pelverin - Ardensy Edition");
  EXPECT_EQ(c.packageInfo.packageName, "pelverin");
  EXPECT_EQ(std::tie(c.packageInfo.version.major, c.packageInfo.version.minor, c.packageInfo.version.patch),
            std::make_tuple(6, 3, 3));
  EXPECT_EQ(c.configuration.version, "6.3.3");
  // 16 × 16 pixels of 4 bytes each are 1024 bytes.
  EXPECT_EQ(c.windowIcon16Rgba.size(), 1024u);
  EXPECT_EQ(c.pageApiScripts.size(), 4u);
  // A version needs exactly three numbers: these have a part missing, a suffix, a leading letter,
  // an empty part, or nothing at all.
  for (const char* bad : {"6.3", "6.3.3-beta", "v6.3.3", "6..3", ""})
    EXPECT_THROW(parseSemanticVersion(bad), std::invalid_argument) << bad;
}
