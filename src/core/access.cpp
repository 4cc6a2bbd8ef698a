#include "access.hpp"

#include "configuration.hpp"

namespace pelverin {

CommandAccessTable commandAccessTable() {
  static const char* const operations[] = {
      // dialog service: message boxes, open and save dialogs
      "hostShowMessage", "hostAskOkCancel", "hostAskYesNo", "hostChooseOpenPath", "hostChooseSavePath",
      // file service: existence, folders, reading, and writing text (writing bytes, removing, renaming, copying,
      // file details, handles and watching are not listed)
      "hostPathExists", "hostCreateFolder", "hostListFolder", "hostReadFile", "hostReadTextFile",
      "hostReadTextFileLines", "hostWriteTextFile",
      // writing a large text file from a blob of the page: the same write, the text downloaded by the window
      "hostWriteTextFileFromBlob",
      // the data folder's state (free space, writable) for the page's messages about its stored data
      "hostStorageStatus",
      // opener service (opening a file with its program is not listed)
      "hostOpenUrl", "hostShowInFolder",
      // the host's PDF of the printed sheets: starting one (its token admits the page's images to it), saving it
      // to a picked path, paper printing, progress and cancelling
      "hostPdfBegin", "hostPdfSave", "hostPdfPrint", "hostPdfProgress", "hostPdfCancel",
      // the host's core defaults: application information, events, images, menus, paths, resources and
      // read-only queries of the web view and the window with a maximize toggle
      "appGetName", "appGetVersion", "appGetIdentifier", "eventListen", "eventUnlisten", "eventEmit", "imageFromBytes",
      "imageSize", "menuNew", "menuAppend", "menuSetItemEnabled", "menuSetItemChecked", "menuSetAsWindowMenu",
      "menuPopup", "pathResolve", "pathJoin", "pathNormalize", "pathBasename", "pathDirname", "pathExtname",
      "resourceClose", "webviewGetSize", "webviewGetPosition", "windowGetSize", "windowGetPosition",
      "windowGetMonitors", "windowGetScaleFactor", "windowIsMaximized", "windowIsMinimized", "windowIsFullscreen",
      "windowIsFocused", "windowIsVisible", "windowGetTitle", "windowGetTheme", "windowToggleMaximize"};
  CommandAccessTable table;
  for (const char* op : operations) table.push_back({op, kMainWindowLabel});
  return table;
}

std::string originOf(std::string_view url) {
  auto colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return {};
  auto hostEnd = url.find_first_of("/?#", colon + 3);
  std::string origin(url.substr(0, hostEnd == std::string_view::npos ? url.size() : hostEnd));
  for (char& c : origin)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (origin.find('@') != std::string::npos) return {};  // user information is never part of the app's origin
  return origin;
}

bool isCallAllowed(const CommandAccessTable& table, std::string_view operation, const CallSource& source) {
  if (source.pageOrigin != kAppOrigin) return false;
  for (const auto& entry : table)
    if (entry.operation == operation && entry.window == source.window) return true;
  return false;
}

}  // namespace pelverin
