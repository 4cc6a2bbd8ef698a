/*
 * Turns the page's JSON descriptions into menu items and finds items by id. Reading goes down
 * through submenus with one set of ids shared by the whole menu, so an id is unique at all levels
 * and the search can stop at its first match.
 */
#include "menus.hpp"

#include <set>

#include "arguments.hpp"

namespace pelverin {

using nlohmann::json;

namespace {

void collectIds(const std::vector<MenuItem>& items, std::set<std::string>& ids) {
  for (const auto& item : items) {
    if (!item.id.empty()) ids.insert(item.id);
    collectIds(item.items, ids);
  }
}

MenuItem readItem(const json& value, const char* op, std::set<std::string>& ids, int depth) {
  if (!value.is_object()) invalidArgument(op, "a menu item must be an object");
  MenuItem item;
  // A separator's other fields are ignored, even an id or a text.
  if (boolArg(value, "separator")) {
    item.separator = true;
    return item;
  }
  item.text = stringArg(value, "text", op);
  item.id = stringArg(value, "id", op, false);
  if (value.contains("enabled") && !value["enabled"].is_null()) {
    if (!value["enabled"].is_boolean()) invalidArgument(op, "enabled must be true or false");
    item.enabled = value["enabled"].get<bool>();
  }
  if (value.contains("checked") && !value["checked"].is_null()) {
    if (!value["checked"].is_boolean()) invalidArgument(op, "checked must be true or false");
    // The presence of the field makes a check item, so checked: false gives one that starts
    // unchecked.
    item.checkable = true;
    item.checked = value["checked"].get<bool>();
  }
  if (value.contains("items") && !value["items"].is_null()) {
    if (!value["items"].is_array() || value["items"].empty())
      invalidArgument(op, "a submenu's items must be a list with an item");
    // Top-level items have depth 0, so eight levels of submenus fit and an item at depth 8 cannot
    // open another.
    if (depth >= 8) invalidArgument(op, "submenus are nested too deeply");
    if (item.checkable) invalidArgument(op, "an item with a submenu cannot be checked");
    for (const auto& sub : value["items"]) item.items.push_back(readItem(sub, op, ids, depth + 1));
  } else if (item.id.empty()) {
    // A choice is reported by id, so only a submenu's parent may go without one.
    invalidArgument(op, "the item \"" + item.text + "\" has no id");
  }
  if (!item.id.empty() && !ids.insert(item.id).second)
    invalidArgument(op, "the menu already has an item with the id \"" + item.id + "\"");
  return item;
}

MenuItem* findIn(std::vector<MenuItem>& items, std::string_view id) {
  for (auto& item : items) {
    // The pointer leads into the menu's own vectors, so appending items can make it invalid.
    if (!item.id.empty() && item.id == id) return &item;
    if (MenuItem* found = findIn(item.items, id)) return found;
  }
  return nullptr;
}

}  // namespace

void appendMenuItems(Menu& menu, const json& items, const char* op) {
  if (!items.is_array()) invalidArgument(op, "items must be a list");
  std::set<std::string> ids;
  collectIds(menu.items, ids);
  // New items are gathered apart and added only after the last one was read, so a refusal halfway
  // leaves the menu unchanged.
  std::vector<MenuItem> read;
  for (const auto& value : items) read.push_back(readItem(value, op, ids, 0));
  menu.items.insert(menu.items.end(), read.begin(), read.end());
}

MenuItem* findMenuItem(Menu& menu, std::string_view id) { return id.empty() ? nullptr : findIn(menu.items, id); }

}  // namespace pelverin
