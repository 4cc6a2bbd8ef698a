/*
 * Carries out named calls from the page on the host's shared state: JSON arguments come in, are
 * checked, and a JSON value or an exception comes out. Images and menus are stored among the
 * state's resources and the page gets back only a number, which it sends as rid in later calls.
 * Events emitted by the page and choices made in a menu take the same way out, through emitToPage,
 * which finds the listeners and runs a script in the page. Window questions are answered from
 * facts the backend supplies for that call. The operations become reachable once they are added to
 * the map by name, and the state they share is emptied between pages.
 */
#include "default_operations.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "arguments.hpp"
#include "paths.hpp"

namespace pelverin {

using nlohmann::json;

namespace {

// ---- events -------------------------------------------------------------------------------------------------

std::string eventArg(const json& args, const char* op) {
  // The three event operations read the name through here, so a name that can be listened to can
  // also be emitted and unlistened.
  std::string event = stringArg(args, "event", op);
  if (!isEventName(event))
    invalidArgument(op,
                    "the event name \"" + event + "\" must be letters, digits, \"-\", \"_\", \":\", \"/\" or \".\"");
  return event;
}

// The page has to keep the returned id, since eventUnlisten needs it together with the same event
// name.
json eventListen(const json& args, HostState& s) { return s.events.listen(eventArg(args, "eventListen")); }

json eventUnlisten(const json& args, HostState& s) {
  std::string event = eventArg(args, "eventUnlisten");
  // An id paired with another event's name removes nothing. The result is dropped, so the page
  // gets null in either case.
  s.events.unlisten(event, integerArg(args, "id", "eventUnlisten"));  // a listener already gone stays gone
  return nullptr;
}

json eventEmit(const json& args, HostState& s) {
  std::string event = eventArg(args, "eventEmit");
  // The contains test has to come first, because [] on a const json with a missing key is
  // undefined behaviour. An event without a payload is sent with null.
  emitToPage(s, event, args.is_object() && args.contains("payload") ? args["payload"] : json());
  return nullptr;
}

// ---- images -------------------------------------------------------------------------------------------------

json imageFromBytes(const json& args, HostState& s) {
  const char* op = "imageFromBytes";
  if (!args.is_object() || !args.contains("bytes") || !args["bytes"].is_array())
    invalidArgument(op, "bytes must be a list of numbers from 0 to 255");
  std::vector<unsigned char> bytes;
  bytes.reserve(args["bytes"].size());
  for (const auto& b : args["bytes"]) {
    // The range is checked on the wide integer before the cast, so 256 is refused instead of
    // wrapping to 0, and -1 instead of becoming 255. Fractions, strings and booleans fail the
    // integer test.
    if (!b.is_number_integer() || b.get<long long>() < 0 || b.get<long long>() > 255)
      invalidArgument(op, "bytes must be a list of numbers from 0 to 255");
    bytes.push_back(static_cast<unsigned char>(b.get<int>()));
  }
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size test guards std::equal, which would otherwise read past the end of a shorter list. An
  // empty list passes the loop above and is refused below as neither format.
  const bool isPng = bytes.size() >= sizeof png && std::equal(std::begin(png), std::end(png), bytes.begin());
  const bool isJpeg = bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
  if (!isPng && !isJpeg) throw Refusal("The image is neither a PNG nor a JPEG image");
  // The leading bytes only pick the decoder; a damaged image still makes decodeImage throw, and
  // then no resource is added.
  Image image = s.native.decodeImage(bytes, isPng ? ImageFormat::Png : ImageFormat::Jpeg);
  return s.resources.add(std::move(image));
}

json imageSize(const json& args, HostState& s) {
  // The answer is built inside the callback, so two numbers leave it and no reference to the
  // stored image does.
  return s.resources.with<Image>(integerArg(args, "rid", "imageSize"), "image", [](const Image& image) {
    return json{{"width", image.width}, {"height", image.height}};
  });
}

json resourceClose(const json& args, HostState& s) {
  long long rid = integerArg(args, "rid", "resourceClose");
  // Unlike eventUnlisten, closing a handle that is not there is reported to the page as an error.
  if (!s.resources.close(rid)) throw Refusal("No resource with the handle " + std::to_string(rid));
  return nullptr;
}

// ---- menus --------------------------------------------------------------------------------------------------

// The user chose an item: a check item changes its state, and the page hears of the choice.
MenuChoice choiceIn(HostState& s, long long rid) {
  // Holds the menu by its handle and not by pointer, so each choice looks the menu up again and a
  // released one is noticed. The state is held by reference and must outlive the returned
  // function.
  return [&s, rid](const std::string& id) {
    json payload{{"menu", rid}, {"id", id}};
    try {
      // The state is flipped before the event goes out, so the page is told the new value:
      // choosing the unchecked item "wrap" of menu 4 sends {"menu": 4, "id": "wrap", "checked":
      // true}. Items that are not check items send no checked field.
      s.resources.changeMenu(rid, [&](Menu& menu) {
        MenuItem* item = findMenuItem(menu, id);
        if (item && item->checkable) {
          item->checked = !item->checked;
          payload["checked"] = item->checked;
        }
      });
    } catch (const std::exception&) {
      return;  // the menu was released meanwhile: its page is gone
    }
    emitToPage(s, kMenuItemChosenEvent, payload);
  };
}

json menuNew(const json& args, HostState& s) {
  Menu menu;
  // Missing or null items give an empty menu, to be filled by menuAppend. The list is read before
  // the menu is added, so a refused list leaves no handle behind.
  if (args.is_object() && args.contains("items") && !args["items"].is_null())
    appendMenuItems(menu, args["items"], "menuNew");
  return s.resources.add(std::move(menu));
}

json menuAppend(const json& args, HostState& s) {
  long long rid = integerArg(args, "rid", "menuAppend");
  // Missing items become null here, which appendMenuItems refuses as not being a list; only
  // menuNew lets them be left out.
  const json items = args.is_object() && args.contains("items") ? args["items"] : json();
  s.resources.changeMenu(rid, [&](Menu& menu) { appendMenuItems(menu, items, "menuAppend"); });
  return nullptr;
}

// Sets the enabled or the checked state of an item: {rid, id, <key>: true or false}.
json setItemState(const json& args, HostState& s, const char* op, const char* key) {
  long long rid = integerArg(args, "rid", op);
  std::string id = stringArg(args, "id", op);
  // contains is false for a value that is not an object, so the [] after it is reached only when
  // the key is there.
  if (!args.contains(key) || !args[key].is_boolean()) invalidArgument(op, std::string(key) + " must be true or false");
  const bool value = args[key].get<bool>();
  // Both refusals come before an assignment, so a failed call leaves the item as it was.
  s.resources.changeMenu(rid, [&](Menu& menu) {
    MenuItem* item = findMenuItem(menu, id);
    if (!item) throw Refusal("The menu has no item with the id \"" + id + "\"");
    // The key is a plain char pointer; without the std::string, == would compare addresses and not
    // text.
    if (std::string(key) == "checked") {
      // An item is checkable only if it was created with a checked value, true or false, so one
      // made without it cannot be given a check mark later.
      if (!item->checkable) throw Refusal("The menu item \"" + id + "\" is not a check item");
      item->checked = value;
    } else {
      item->enabled = value;
    }
  });
  return nullptr;
}

json menuSetAsWindowMenu(const json& args, HostState& s) {
  long long rid = integerArg(args, "rid", "menuSetAsWindowMenu");
  // The callback captures the state but not the local rid, and names the menu by the handle it is
  // passed. A null menu means no menu bar, and goes to the backend with an empty choice function.
  s.resources.setWindowMenu(rid, [&s](long long handle, const Menu* menu) {
    s.native.setWindowMenu(menu, menu ? choiceIn(s, handle) : MenuChoice());
  });
  return nullptr;
}

json menuPopup(const json& args, HostState& s) {
  long long rid = integerArg(args, "rid", "menuPopup");
  double x = numberArg(args, "x", "menuPopup"), y = numberArg(args, "y", "menuPopup");
  s.resources.with<Menu>(rid, "menu", [&](const Menu& menu) {
    if (menu.items.empty()) throw Refusal("The menu " + std::to_string(rid) + " has no items to show");
    // popupMenu returns at once, so the page gets its null before the user has chosen; the choice
    // arrives later as an event.
    s.native.popupMenu(menu, x, y, choiceIn(s, rid));
    return 0;
  });
  return nullptr;
}

// ---- paths --------------------------------------------------------------------------------------------------

json pathResolve(const json& args, HostState&) {
  std::error_code ec;
  std::string current = std::filesystem::current_path(ec).string();  // the folder relative paths start from
  // The error_code overload reports a failure, such as a deleted working folder, without throwing.
  // Relative paths then start from the root.
  if (ec || current.empty()) current = "/";
  return resolvePaths(stringListArg(args, "paths", "pathResolve"), current);
}

// ---- the window and its web view ----------------------------------------------------------------------------

template <typename F>
Operation windowQuery(F pick) {
  // The facts are fetched anew at each call, so a size and a position asked for one after the
  // other may come from different moments. They are a temporary, so pick must return values of its
  // own and no reference into them.
  return [pick](const json&, HostState& s) -> json { return pick(s.native.windowFacts()); };
}

json monitors(const WindowFacts& f) {
  // Starting from an explicit array makes the answer [] and not null when there are no monitors.
  json list = json::array();
  for (const auto& m : f.monitors)
    list.push_back({{"name", m.name},
                    {"x", m.x},
                    {"y", m.y},
                    {"width", m.width},
                    {"height", m.height},
                    {"scaleFactor", m.scaleFactor},
                    {"primary", m.primary}});
  return list;
}

}  // namespace

void emitToPage(HostState& s, const std::string& event, const json& payload) {
  // The ids are a snapshot: a listener added after this point misses the event. With no listeners
  // no script is run and the payload is dropped.
  auto ids = s.events.listenersOf(event);
  if (!ids.empty()) s.native.runInPage(eventDeliveryScript(ids, event, payload));
}

void resetPageState(HostState& s) {
  // Clearing the listeners does not restart their ids, so an id kept from the old page cannot
  // match a listener of the new one.
  s.events.clear();
  s.resources.clear();
}

void addDefaultOperations(std::map<std::string, Operation>& ops) {
  using F = const WindowFacts&;
  const std::map<std::string, Operation> defaults = {
      {"eventListen", eventListen},
      {"eventUnlisten", eventUnlisten},
      {"eventEmit", eventEmit},
      {"imageFromBytes", imageFromBytes},
      {"imageSize", imageSize},
      {"resourceClose", resourceClose},
      {"menuNew", menuNew},
      {"menuAppend", menuAppend},
      {"menuSetItemEnabled",
       [](const json& a, HostState& s) { return setItemState(a, s, "menuSetItemEnabled", "enabled"); }},
      {"menuSetItemChecked",
       [](const json& a, HostState& s) { return setItemState(a, s, "menuSetItemChecked", "checked"); }},
      {"menuSetAsWindowMenu", menuSetAsWindowMenu},
      {"menuPopup", menuPopup},
      {"pathResolve", pathResolve},
      {"pathJoin", [](const json& a, HostState&) -> json { return joinPaths(stringListArg(a, "paths", "pathJoin")); }},
      {"pathNormalize",
       [](const json& a, HostState&) -> json { return normalisePath(stringArg(a, "path", "pathNormalize")); }},
      {"pathBasename",
       [](const json& a, HostState&) -> json {
         // The false makes ext optional, while path is required.
         return baseName(stringArg(a, "path", "pathBasename"), stringArg(a, "ext", "pathBasename", false));
       }},
      {"pathDirname",
       [](const json& a, HostState&) -> json { return folderName(stringArg(a, "path", "pathDirname")); }},
      {"pathExtname",
       [](const json& a, HostState&) -> json { return extensionName(stringArg(a, "path", "pathExtname")); }},
      {"webviewGetSize", windowQuery([](F f) -> json {
         // A braced list made up of pairs that begin with a string becomes a JSON object, so this
         // is {"width": ..., "height": ...} and not a list of lists.
         return {{"width", f.viewWidth}, {"height", f.viewHeight}};
       })},
      {"webviewGetPosition", windowQuery([](F f) -> json {
         return {{"x", f.viewX}, {"y", f.viewY}};
       })},
      {"windowGetSize", windowQuery([](F f) -> json {
         return {{"width", f.width}, {"height", f.height}};
       })},
      {"windowGetPosition", windowQuery([](F f) -> json {
         return {{"x", f.x}, {"y", f.y}};
       })},
      {"windowGetMonitors", windowQuery(monitors)},
      {"windowGetScaleFactor", windowQuery([](F f) -> json { return f.scaleFactor; })},
      {"windowIsMaximized", windowQuery([](F f) -> json { return f.maximized; })},
      {"windowIsMinimized", windowQuery([](F f) -> json { return f.minimized; })},
      {"windowIsFullscreen", windowQuery([](F f) -> json { return f.fullscreen; })},
      {"windowIsFocused", windowQuery([](F f) -> json { return f.focused; })},
      {"windowIsVisible", windowQuery([](F f) -> json { return f.visible; })},
      {"windowGetTitle", windowQuery([](F f) -> json { return f.title; })},
      {"windowGetTheme", windowQuery([](F f) -> json { return f.theme; })},
      {"windowToggleMaximize",
       [](const json&, HostState& s) -> json {
         s.native.toggleMaximize();
         // The new state is not returned; a page that needs it asks windowIsMaximized.
         return nullptr;
       }},
  };
  // insert keeps entries that already exist, so an operation registered earlier under one of these
  // names stays in force.
  ops.insert(defaults.begin(), defaults.end());
}

}  // namespace pelverin
