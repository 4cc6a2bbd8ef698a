// The page's menus as the host keeps them: items with an id, a text, an enabled state and, for check items, a
// checked state; separators; an item with items of its own opens a submenu. The backend draws them.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pelverin {

struct MenuItem {
  std::string id;  // unique within its menu; empty for separators and submenu parents without one
  std::string text;
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
  bool separator = false;
  std::vector<MenuItem> items;  // a submenu when not empty
};

struct Menu {
  std::vector<MenuItem> items;
};

/**
 * Reads a list of items from the page ({id, text, enabled?, checked?, items?} or {separator: true}) and appends
 * them to the menu; refuses, changing nothing, a malformed item or an id the menu already has.
 */
void appendMenuItems(Menu& menu, const nlohmann::json& items, const char* op);

/** The item with the id, anywhere in the menu; nullptr when there is none. */
MenuItem* findMenuItem(Menu& menu, std::string_view id);

}  // namespace pelverin
