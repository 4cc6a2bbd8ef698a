// What the host decides when it is built: the configuration of the one window, the page asset with its security
// policy, the page's host object scripts and the command access table, gathered in one ApplicationContext.
#pragma once
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "access.hpp"

namespace pelverin {

// The application's own origin. WebKitGTK does not let a program serve the http scheme itself, so the page is
// served from a custom scheme; it never changes, because the user's data in the web view's storage belongs to it.
inline constexpr const char* kAppScheme = "app";
inline constexpr const char* kAppOrigin = "app://localhost";
inline constexpr const char* kMainWindowLabel = "main";

struct SemanticVersion {
  int major = 0, minor = 0, patch = 0;
};

struct PackageInfo {
  std::string name;         // "Pelverin"
  SemanticVersion version;  // 6.3.3
  std::string description;  // "Pelverin - Ardensy Edition"
  std::string packageName;  // "pelverin"
};

struct WindowSettings {
  std::string label;  // main
  std::string url;    // index.html, relative to the app's origin
  std::string title;
  int width = 0, height = 0;
  int minWidth = 0, minHeight = 0;
  bool centre = true;
  bool resizable = true;
  bool createdAtStart = true;
  bool devTools = false;
};

struct SecuritySettings {
  std::string contentSecurityPolicy;  // as stored, without the script hash
  bool hostObjectInPage = true;
  bool freezePrototypes = false;
};

struct HostConfiguration {
  std::string productName;
  std::string productLine;  // "Pelverin — Ardensy Edition"
  std::string version;
  std::string identifier;
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  std::string pageFolder;
  std::vector<std::string> bundleIcons;
};

struct Asset {
  std::span<const unsigned char> brotli;  // compressed document
  std::size_t decodedSize = 0;
  std::string mimeType;
};

struct PageAssets {
  std::map<std::string, Asset> assets;                     // "/index.html" only
  std::map<std::string, std::vector<std::string>> hashes;  // script hash sources per asset path
};

struct ApplicationContext {
  HostConfiguration configuration;
  PageAssets pageAssets;
  std::span<const unsigned char> windowIcon16Rgba;  // 16 × 16 × 4 bytes
  std::span<const unsigned char> icon32Png, icon128Png;
  PackageInfo packageInfo;
  std::vector<std::string> pageApiScripts;  // core bridge, dialog, file and opener service parts of hostApi
  CommandAccessTable accessTable;
};

/** Parses "major.minor.patch" (digits only); throws std::invalid_argument otherwise. */
SemanticVersion parseSemanticVersion(const std::string& text);

/** Builds the context from compiled-in values only. */
ApplicationContext buildApplicationContext();

}  // namespace pelverin
