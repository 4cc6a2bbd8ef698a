/*
 * Carries out the operations that the page calls by name: each one takes its JSON arguments,
 * checks them, hands the work to the native services or the file system, and returns JSON for the
 * page. The two path dialogs and the file operations are tied together by the file scope in
 * HostState: a chosen path is added to the scope, and scopedPath lets later calls through only for
 * paths that the scope allows. Failures leave as exceptions, never as a returned value.
 * hostOperations gathers all of them in one table.
 */
#include "operations.hpp"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "arguments.hpp"
#include "default_operations.hpp"
#include "pdf_operations.hpp"
#include "storage_status.hpp"
#include "text_files.hpp"

namespace pelverin {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// ---- arguments ----------------------------------------------------------------------------------------------

std::vector<FileFilter> filtersArg(const json& args, const char* op) {
  // Missing or null filters give an empty list, so a dialog can be opened without any. The
  // contains test has to come before the lookup, because [] on a const json with an absent key is
  // undefined.
  std::vector<FileFilter> filters;
  if (!args.is_object() || !args.contains("filters") || args["filters"].is_null()) return filters;
  const json& list = args["filters"];
  if (!list.is_array()) invalidArgument(op, "filters must be a list");
  for (const auto& f : list) {
    FileFilter filter;
    filter.name = stringArg(f, "name", op);
    // The lines after such a check use the value as if it had passed, so invalidArgument must not
    // return.
    if (!f.contains("extensions") || !f["extensions"].is_array())
      invalidArgument(op, "a filter's extensions must be a list");
    for (const auto& e : f["extensions"]) {
      if (!e.is_string()) invalidArgument(op, "an extension must be text");
      std::string ext = e.get<std::string>();
      // One leading dot is dropped, so ".pdf" and "pdf" both become "pdf", while "." becomes empty
      // and is refused. A slash is refused because chooseSavePath appends the extension to the
      // chosen path, where a slash would lead into another folder.
      if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
      if (ext.empty() || ext.find('/') != std::string::npos) invalidArgument(op, "bad extension \"" + ext + "\"");
      filter.extensions.push_back(ext);
    }
    filters.push_back(filter);
  }
  return filters;
}

MessageBoxRequest boxArgs(const json& args, const char* op, MessageBoxRequest::Buttons buttons, HostState& state) {
  MessageBoxRequest box;
  box.buttons = buttons;
  box.message = stringArg(args, "message", op);
  box.title = stringArg(args, "title", op, false);
  // An empty title falls back to the product name, just as an empty kind falls back to "info"
  // below.
  if (box.title.empty()) box.title = state.context.configuration.productName;
  box.level = stringArg(args, "kind", op, false);
  if (box.level.empty()) box.level = "info";
  if (box.level != "info" && box.level != "warning" && box.level != "error")
    invalidArgument(op, "kind must be info, warning or error");
  // The argument names of the labels depend on the box: yesLabel and noLabel for YesNo, okLabel
  // and cancelLabel for the other kinds.
  const bool yesNo = buttons == MessageBoxRequest::Buttons::YesNo;
  box.acceptLabel = stringArg(args, yesNo ? "yesLabel" : "okLabel", op, false);
  box.rejectLabel = stringArg(args, yesNo ? "noLabel" : "cancelLabel", op, false);
  if (buttons == MessageBoxRequest::Buttons::OkCancel) {
    // Absent and null both mean "ok". An empty string is not taken as absent here, unlike for
    // title and kind: it is refused.
    const bool given = args.is_object() && args.contains("defaultButton") && !args["defaultButton"].is_null();
    const std::string defaultButton = given ? stringArg(args, "defaultButton", op) : "ok";
    if (defaultButton != "ok" && defaultButton != "cancel") invalidArgument(op, "defaultButton must be ok or cancel");
    box.rejectByDefault = defaultButton == "cancel";
  }
  return box;
}

std::string errorText(const std::error_code& ec) { return ec.message(); }

// ---- dialog service -----------------------------------------------------------------------------------------

json showMessage(const json& args, HostState& s) {
  // The box has a single button, so its result is dropped and the page gets a fixed answer.
  s.native.messageBox(boxArgs(args, "hostShowMessage", MessageBoxRequest::Buttons::Ok, s));
  return "Ok";
}

json askOkCancel(const json& args, HostState& s) {
  return s.native.messageBox(boxArgs(args, "hostAskOkCancel", MessageBoxRequest::Buttons::OkCancel, s));
}

json askYesNo(const json& args, HostState& s) {
  return s.native.messageBox(boxArgs(args, "hostAskYesNo", MessageBoxRequest::Buttons::YesNo, s));
}

json chooseSavePath(const json& args, HostState& s) {
  SaveDialogRequest request;
  request.title = stringArg(args, "title", "hostChooseSavePath", false);
  request.defaultPath = stringArg(args, "defaultPath", "hostChooseSavePath", false);
  request.filters = filtersArg(args, "hostChooseSavePath");
  auto chosen = s.native.chooseSavePath(request);
  // A cancelled dialog gives the page null and leaves the file scope as it was.
  if (!chosen) return nullptr;
  std::string path = *chosen;
  // A name typed without an extension gets the first filter's first one.
  std::string name = path.substr(path.rfind('/') + 1);
  // Only the name after the last slash is searched for a dot, so a dot in a folder's name does not
  // count. With the first extension "txt", "/home/my.docs/notes" becomes
  // "/home/my.docs/notes.txt", while "notes.v2" stays as it is.
  if (!request.filters.empty() && !request.filters[0].extensions.empty() && name.find('.') == std::string::npos)
    path += "." + request.filters[0].extensions[0];
  // The path is added after the extension, since the page gets this final path back and sends it
  // with its later file calls.
  s.fileScope.addFile(path);
  return path;
}

json chooseOpenPath(const json& args, HostState& s) {
  OpenDialogRequest request;
  request.title = stringArg(args, "title", "hostChooseOpenPath", false);
  request.defaultPath = stringArg(args, "defaultPath", "hostChooseOpenPath", false);
  request.folders = boolArg(args, "directory");
  request.multiple = boolArg(args, "multiple");
  request.filters = filtersArg(args, "hostChooseOpenPath");
  auto chosen = s.native.chooseOpenPaths(request);
  if (!chosen || chosen->empty()) return nullptr;
  // A chosen folder is added as a folder and a chosen file as a file, so the directory argument
  // also decides what kind of access the page gains.
  for (const auto& p : *chosen) request.folders ? s.fileScope.addFolder(p) : s.fileScope.addFile(p);
  // With multiple set the page gets a list even for a single choice; otherwise it gets the bare
  // path.
  if (request.multiple) return *chosen;
  return chosen->front();
}

// ---- file service -------------------------------------------------------------------------------------------

json writeTextFile(const json& args, HostState& s) {
  std::string path = scopedPath(args, "hostWriteTextFile", s);
  std::string text = stringArg(args, "text", "hostWriteTextFile");
  writeTextFileAtomically(path, text);
  return nullptr;
}

// How long the page's download of a granted blob may take to start before the save gives up on it.
constexpr std::chrono::seconds kDownloadStartTimeout{20};

// A large text as a blob of the page: the window downloads that blob, once, into a temporary file beside the
// path (checked here), which replaces the file once the download is complete.
json writeTextFileFromBlob(const json& args, HostState& s) {
  std::string path = scopedPath(args, "hostWriteTextFileFromBlob", s);
  std::string url = stringArg(args, "url", "hostWriteTextFileFromBlob");
  // The grant comes before the download is started, so that it is already in place when the
  // download asks for it.
  auto save = s.blobSaves.grant(url, path);
  try {
    s.native.download(url);
    // The time limit covers only the start of the download. Once it is claimed, the wait below has
    // no limit here, so a large text may take as long as it needs.
    if (!save->waitUntilClaimed(kDownloadStartTimeout)) {
      s.blobSaves.withdraw(*save);
      // Claimed in the instant of withdrawing: the download goes on.
      if (!save->waitUntilClaimed(std::chrono::milliseconds(0)))
        throw FileError("Failed to write the file " + printablePath(path) + ": the download did not start");
    }
    save->wait();
  } catch (...) {
    // Any failure on the way takes the grant back before the exception goes on. After a timeout
    // the grant has already been withdrawn above, so withdraw must bear a second call for the same
    // save.
    s.blobSaves.withdraw(*save);
    throw;
  }
  return nullptr;
}

json readText(const json& args, HostState& s) { return readTextFile(scopedPath(args, "hostReadTextFile", s)); }

json readTextLines(const json& args, HostState& s) {
  std::string text = readTextFile(scopedPath(args, "hostReadTextFileLines", s));
  json lines = json::array();
  std::size_t pos = 0;
  // A final newline adds no empty line, but blank lines in between are kept: "a\r\n\nb\n" gives
  // "a", "" and "b". An empty text gives an empty list. A last line without a newline ends at the
  // text's size, which puts pos past the end and stops the loop.
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

json readBytes(const json& args, HostState& s) {
  std::string data = readTextFile(scopedPath(args, "hostReadFile", s));
  json bytes = json::array();
  // The loop variable is unsigned so that bytes from 128 up reach the page as 128 to 255; the byte
  // 0xFF becomes 255, not -1.
  for (unsigned char c : data) bytes.push_back(c);
  return bytes;
}

json pathExists(const json& args, HostState& s) {
  std::error_code ec;
  // An error while looking, such as a folder that may not be searched, counts as "does not exist"
  // instead of throwing. A path outside the scope is still refused by scopedPath.
  return fs::exists(scopedPath(args, "hostPathExists", s), ec);
}

json createFolder(const json& args, HostState& s) {
  std::string path = scopedPath(args, "hostCreateFolder", s);
  std::error_code ec;
  // Missing parent folders are made too. A folder that already exists is no error, so ec is tested
  // and not the returned bool.
  fs::create_directories(path, ec);
  if (ec) throw FileError("Failed to create the folder " + printablePath(path) + ": " + errorText(ec));
  return nullptr;
}

json listFolder(const json& args, HostState& s) {
  std::string path = scopedPath(args, "hostListFolder", s);
  std::error_code ec;
  json entries = json::array();
  // A failure to open or to advance sets ec and ends the loop; the test after it then throws, so
  // the page never gets a half-read list.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    // Errors about one entry's type are kept apart from ec: a dangling link is listed with false
    // flags and does not end the listing. The first two flags follow links, so a link to a folder
    // has both isDirectory and isSymlink true.
    std::error_code typeError;
    entries.push_back({{"name", it->path().filename().string()},
                       {"isDirectory", it->is_directory(typeError)},
                       {"isFile", it->is_regular_file(typeError)},
                       {"isSymlink", it->is_symlink(typeError)}});
  }
  if (ec) throw FileError("Failed to list the folder " + printablePath(path) + ": " + errorText(ec));
  return entries;
}

// The data folder, whether its disk is full and whether it can be written: the page's messages about stored
// data that cannot be read or written name the cause and the folder.
json hostStorageStatus(const json&, HostState& s) {
  StorageStatus status = storageStatus(s.dataFolder);
  return {{"folder", status.folder}, {"full", status.full}, {"readOnly", status.readOnly}};
}

// ---- opener service -----------------------------------------------------------------------------------------

json openUrl(const json& args, HostState& s) {
  std::string url = stringArg(args, "url", "hostOpenUrl");
  // The scope is asked before the native side sees the URL.
  if (!s.urlScope.allows(url)) throw Refusal("Opening this URL is not allowed: " + url);
  s.native.openUrl(url);
  return nullptr;
}

json showInFolder(const json& args, HostState& s) {
  s.native.showInFolder(scopedPath(args, "hostShowInFolder", s));
  return nullptr;
}

}  // namespace

std::string scopedPath(const json& args, const char* op, HostState& state) {
  std::string path = stringArg(args, "path", op);
  auto allowed = state.fileScope.check(path);
  if (!allowed)
    throw Refusal("Forbidden path: " + printablePath(path) +
                  " (only files and folders picked in a dialog or dropped on the window can be used)");
  // Callers must work on this returned path and not on the argument, so that the path used is the
  // one the scope answered for.
  return *allowed;
}

const std::map<std::string, Operation>& hostOperations() {
  // The table is built once, on the first call, and every later call returns the same map.
  static const std::map<std::string, Operation> table = [] {
    std::map<std::string, Operation> ops = {
        {"hostShowMessage", showMessage},
        {"hostAskOkCancel", askOkCancel},
        {"hostAskYesNo", askYesNo},
        {"hostChooseSavePath", chooseSavePath},
        {"hostChooseOpenPath", chooseOpenPath},
        {"hostWriteTextFile", writeTextFile},
        {"hostWriteTextFileFromBlob", writeTextFileFromBlob},
        {"hostReadTextFile", readText},
        {"hostReadTextFileLines", readTextLines},
        {"hostReadFile", readBytes},
        {"hostPathExists", pathExists},
        {"hostCreateFolder", createFolder},
        {"hostListFolder", listFolder},
        {"hostStorageStatus", hostStorageStatus},
        {"hostOpenUrl", openUrl},
        {"hostShowInFolder", showInFolder},
        {"appGetName", [](const json&, HostState& s) -> json { return s.context.configuration.productName; }},
        {"appGetVersion", [](const json&, HostState& s) -> json { return s.context.configuration.version; }},
        {"appGetIdentifier", [](const json&, HostState& s) -> json { return s.context.configuration.identifier; }},
    };
    addDefaultOperations(ops);
    // insert keeps entries that are already there, so a PDF operation cannot replace an earlier
    // one of the same name. pdfOperations must return the same map on both calls, as the two
    // iterators are used as one range.
    ops.insert(pdfOperations().begin(), pdfOperations().end());
    return ops;
  }();
  return table;
}

}  // namespace pelverin
