// Serving the page from the embedded asset table: decoded afresh on every request, with its policy.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "configuration.hpp"

namespace pelverin {

struct AssetResponse {
  std::string body;
  std::string mimeType;
  std::string contentSecurityPolicy;  // the stored policy with the asset's script hashes in script-src
};

/** Decodes a Brotli stream whose decoded size is known; throws std::runtime_error on a damaged stream. */
std::string brotliDecode(std::span<const unsigned char> compressed, std::size_t decodedSize);

/** The policy of a path of the app's origin (the stored one with the asset's script hashes), without decoding it. */
std::optional<std::string> assetPolicy(const ApplicationContext& context, std::string_view path);

/** The response for a path of the app's origin, or nothing when the asset table does not hold the path. */
std::optional<AssetResponse> serveAsset(const ApplicationContext& context, std::string_view path);

}  // namespace pelverin
