// Values that the build step (tools/embed-page.mjs) compiles into the host: the product's values from
// product.json, the security policy, the page compressed with Brotli with its script hash, and the icons.
#pragma once
#include <cstddef>

namespace pelverin::generated {
extern const char kProductName[];
extern const char kProductLine[];
extern const char kVersion[];
extern const char kIdentifier[];
extern const char kServerOrigin[];
extern const char kSecurityPolicy[];
extern const char kPageScriptHash[];
extern const std::size_t kPageSize;
extern const unsigned char kPageBrotli[];
extern const std::size_t kPageBrotliSize;
extern const unsigned char kIcon16Rgba[];
extern const std::size_t kIcon16RgbaSize;
extern const unsigned char kIcon32Png[];
extern const std::size_t kIcon32PngSize;
extern const unsigned char kIcon128Png[];
extern const std::size_t kIcon128PngSize;
}  // namespace pelverin::generated
