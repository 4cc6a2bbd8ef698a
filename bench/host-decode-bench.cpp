// Times the page request: the Brotli decode of the embedded page with its policy, as on every page load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/assets.hpp"
#include "core/configuration.hpp"

int main() {
  const auto context = pelverin::buildApplicationContext();
  const auto& asset = context.pageAssets.assets.at("/index.html");
  std::vector<double> ms;
  std::size_t size = 0;
  for (int i = 0; i < 300; ++i) {
    auto start = std::chrono::steady_clock::now();
    auto response = pelverin::serveAsset(context, "/index.html");
    auto end = std::chrono::steady_clock::now();
    size = response->body.size();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "page request decode: %zu bytes from %zu compressed (%.0f%%); median %.2f ms, p95 %.2f ms, max %.2f ms (300 "
      "runs)\n",
      size, asset.brotli.size(), 100.0 * asset.brotli.size() / size, ms[ms.size() / 2], ms[ms.size() * 95 / 100],
      ms.back());
}
