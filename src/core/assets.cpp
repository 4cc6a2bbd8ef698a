#include "assets.hpp"

#include <brotli/decode.h>

#include <stdexcept>

#include "policy.hpp"

namespace pelverin {

std::string brotliDecode(std::span<const unsigned char> compressed, std::size_t decodedSize) {
  std::string out(decodedSize, '\0');
  std::size_t outSize = decodedSize;
  // One extra byte of room would hide a stream longer than announced; decoding into exactly the announced size
  // and requiring success catches both a short and a long stream.
  auto result =
      BrotliDecoderDecompress(compressed.size(), compressed.data(), &outSize, reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || outSize != decodedSize)
    throw std::runtime_error("the embedded page could not be decoded");
  return out;
}

std::optional<std::string> assetPolicy(const ApplicationContext& context, std::string_view path) {
  auto found = context.pageAssets.assets.find(std::string(path));
  if (found == context.pageAssets.assets.end()) return std::nullopt;
  std::vector<std::string> hashes;
  if (auto h = context.pageAssets.hashes.find(found->first); h != context.pageAssets.hashes.end()) hashes = h->second;
  return appendScriptHashes(context.configuration.security.contentSecurityPolicy, hashes);
}

std::optional<AssetResponse> serveAsset(const ApplicationContext& context, std::string_view path) {
  auto found = context.pageAssets.assets.find(std::string(path));
  if (found == context.pageAssets.assets.end()) return std::nullopt;
  return AssetResponse{brotliDecode(found->second.brotli, found->second.decodedSize), found->second.mimeType,
                       *assetPolicy(context, path)};
}

}  // namespace pelverin
