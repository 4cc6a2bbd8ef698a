// The host's core defaults through the bridge, as the page calls them: events, images, menus, resources,
// window queries, and showing a file in its folder.
#include <gtest/gtest.h>

#include "core/bridge.hpp"
#include "core/configuration.hpp"
#include "core/default_operations.hpp"
#include "inline_host.hpp"
#include "test_dir.hpp"

using namespace pelverin;
using nlohmann::json;

namespace {

// Adds shorthands for the two outcomes of a call. The inline bridge runs the task before the call
// returns, so no waiting is needed and the effects on native can be checked straight away.
struct Host : test_support::InlineHost {
  json call(const std::string& op, const json& args = json::object()) {
    return json::parse(answer(json{{"op", op}, {"args", args}}.dump()));
  }
  // For calls that should succeed. EXPECT is used because ASSERT can't stand in a function that
  // returns a value; after a failure the test goes on, with null when the answer has no value.
  json value(const std::string& op, const json& args = json::object()) {
    json answer = call(op, args);
    EXPECT_TRUE(answer["ok"]) << op << ": " << answer;
    return answer["value"];
  }
  // The counterpart of value for calls that should be refused. Returns "" when the answer carries
  // no error text.
  std::string refusal(const std::string& op, const json& args = json::object()) {
    json answer = call(op, args);
    EXPECT_FALSE(answer["ok"]) << op;
    return answer.value("error", "");
  }
  // The script that last went to the page, or "" when none went since the last look.
  std::string lastScript() {
    std::string script = native.pageScripts.empty() ? "" : native.pageScripts.back();
    // Forgetting the scripts makes each look cover only what came after the one before. If several
    // scripts went out in between, only the last is seen.
    native.pageScripts.clear();
    return script;
  }
};

// Sixteen bytes is the least that FakeNative::decodeImage accepts; a shorter list is refused as
// too short.
const std::vector<unsigned char> kPngStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};

}  // namespace

TEST(Events, ReachTheListenersOfTheirNameOnly) {
  Host host;
  json first = host.value("eventListen", {{"event", "saved"}});
  json second = host.value("eventListen", {{"event", "saved"}});
  host.value("eventListen", {{"event", "other"}});
  host.value("eventEmit", {{"event", "saved"}, {"payload", {{"file", "é\u2028"}}}});
  // One script serves both listeners: their ids go out as a list, in the order they were
  // registered, and the listener for "other" is left out.
  EXPECT_EQ(host.lastScript(), "window.__hostApiDeliver && window.__hostApiDeliver([" + first.dump() + "," +
                                   second.dump() + "], \"saved\", {\"file\":\"\\u00e9\\u2028\"});");

  host.value("eventUnlisten", {{"event", "saved"}, {"id", first}});
  host.value("eventUnlisten", {{"event", "saved"}, {"id", first}});  // again: nothing to do
  host.value("eventEmit", {{"event", "saved"}});
  // An event sent without a payload reaches the page as null.
  EXPECT_NE(host.lastScript().find("([" + second.dump() + "], \"saved\", null)"), std::string::npos);
  host.value("eventEmit", {{"event", "nobody-listens"}});
  // Without a listener no script is run at all, rather than one with an empty list.
  EXPECT_EQ(host.lastScript(), "");

  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with this prefix. The rest of the message is left open.
  EXPECT_EQ(host.refusal("eventListen", {{"event", "a b"}})
                .rfind("Invalid argument to eventListen: the event name \"a b\"", 0),
            0u);
  EXPECT_EQ(host.refusal("eventEmit", {{"event", ""}}).rfind("Invalid argument to eventEmit", 0), 0u);

  resetPageState(host.state);  // a new page: the old page's listeners are gone
  host.value("eventEmit", {{"event", "saved"}});
  EXPECT_EQ(host.lastScript(), "");
  // The numbering goes on across pages, so an id kept from the old page can't match a listener of
  // the new one.
  EXPECT_GT(host.value("eventListen", {{"event", "saved"}}), second);  // ids are not used again
}

TEST(Images, MadeFromPngOrJpegBytesSizedAndReleased) {
  Host host;
  json png = host.value("imageFromBytes", {{"bytes", kPngStart}});
  // Only the first three bytes are set, and the rest stay zero: the format is told from how the
  // data begins. The length is again the sixteen bytes that the fake decoder needs.
  std::vector<unsigned char> jpeg(kPngStart.size(), 0);
  jpeg[0] = 0xff, jpeg[1] = 0xd8, jpeg[2] = 0xff;
  json jpg = host.value("imageFromBytes", {{"bytes", jpeg}});
  // The sizes come from the fake, which answers width 2 for a PNG and 3 for another format. They
  // therefore show which format the host recognised, not anything read from the bytes.
  EXPECT_EQ(host.value("imageSize", {{"rid", png}}), (json{{"width", 2}, {"height", 1}}));
  EXPECT_EQ(host.value("imageSize", {{"rid", jpg}}), (json{{"width", 3}, {"height", 1}}));

  // These six bytes would also be too short for the fake decoder. Getting the other message shows
  // that the format is checked first and the decoder is not called.
  EXPECT_EQ(host.refusal("imageFromBytes", {{"bytes", {'G', 'I', 'F', '8', '9', 'a'}}}),
            "The image is neither a PNG nor a JPEG image");
  // Here the start is recognised, so the decoder is reached. The text of the exception it throws
  // becomes the refusal.
  EXPECT_EQ(host.refusal("imageFromBytes", {{"bytes", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}}}),
            "The image could not be read: too short");
  // Braces round a single value make a JSON list, so each case is a list with one bad element:
  // above the range, below it, not a number, and not whole.
  for (json bad : {json{256}, json{-1}, json{"a"}, json{1.5}})
    EXPECT_EQ(host.refusal("imageFromBytes", {{"bytes", bad}}),
              "Invalid argument to imageFromBytes: bytes must be a list of numbers from 0 to 255");

  host.value("resourceClose", {{"rid", png}});
  EXPECT_EQ(host.refusal("imageSize", {{"rid", png}}), "No image with the handle " + png.dump());
  // Closing a handle twice is refused, unlike a repeated eventUnlisten, which is accepted.
  EXPECT_EQ(host.refusal("resourceClose", {{"rid", png}}), "No resource with the handle " + png.dump());
  resetPageState(host.state);
  // jpg was not closed by hand, so its handle can only have gone with the page.
  EXPECT_EQ(host.refusal("imageSize", {{"rid", jpg}}), "No image with the handle " + jpg.dump());
}

TEST(Menus, BuiltChangedShownAndChosen) {
  Host host;
  // Covers the three shapes an item can take: a plain item, a separator, and a submenu. Neither
  // the separator nor the submenu needs an id, and giving "checked", even as false, is what makes
  // "grid" a check item.
  json items = json::array({{{"id", "new"}, {"text", "New"}},
                            {{"separator", true}},
                            {{"text", "View"}, {"items", {{{"id", "grid"}, {"text", "Grid"}, {"checked", false}}}}}});
  json rid = host.value("menuNew", {{"items", items}});
  host.value("menuSetAsWindowMenu", {{"rid", rid}});
  ASSERT_TRUE(host.native.windowMenu);
  ASSERT_EQ(host.native.windowMenu->items.size(), 3u);
  EXPECT_TRUE(host.native.windowMenu->items[1].separator);

  // Each change shows on the window at once.
  host.value("menuSetItemEnabled", {{"rid", rid}, {"id", "new"}, {"enabled", false}});
  EXPECT_FALSE(host.native.windowMenu->items[0].enabled);
  host.value("menuSetItemChecked", {{"rid", rid}, {"id", "grid"}, {"checked", true}});
  // "grid" lies inside the submenu "View", so the search for an id goes below the top level.
  EXPECT_TRUE(host.native.windowMenu->items[2].items[0].checked);
  host.value("menuAppend", {{"rid", rid}, {"items", {{{"id", "quit-hint"}, {"text", "Close the window to quit"}}}}});
  EXPECT_EQ(host.native.windowMenu->items.size(), 4u);

  // Refused changes change nothing.
  EXPECT_EQ(host.refusal("menuAppend",
                         {{"rid", rid}, {"items", {{{"id", "z"}, {"text", "Z"}}, {{"id", "new"}, {"text", "Again"}}}}}),
            "Invalid argument to menuAppend: the menu already has an item with the id \"new\"");
  // The refused call held a good item "z" before the duplicate "new". The count is still 4, so the
  // list is checked as a whole before anything is appended.
  EXPECT_EQ(host.native.windowMenu->items.size(), 4u);
  EXPECT_EQ(host.refusal("menuAppend", {{"rid", rid}, {"items", {{{"text", "No id"}}}}}),
            "Invalid argument to menuAppend: the item \"No id\" has no id");
  EXPECT_EQ(host.refusal("menuSetItemChecked", {{"rid", rid}, {"id", "new"}, {"checked", true}}),
            "The menu item \"new\" is not a check item");
  EXPECT_EQ(host.refusal("menuSetItemEnabled", {{"rid", rid}, {"id", "gone"}, {"enabled", true}}),
            "The menu has no item with the id \"gone\"");
  EXPECT_EQ(host.refusal("menuSetItemEnabled", {{"rid", rid}, {"id", "new"}}),
            "Invalid argument to menuSetItemEnabled: enabled must be true or false");

  // A chosen check item changes its state, and the page hears of it.
  host.value("eventListen", {{"event", kMenuItemChosenEvent}});
  // Calls the callback that the host gave the fake along with the menu, as a click would. "grid"
  // was set to checked above, so the choice turns it off, and the event carries the new state,
  // false.
  host.native.windowMenuChoice("grid");
  EXPECT_NE(
      host.lastScript().find("\"menu-item-chosen\", {\"checked\":false,\"id\":\"grid\",\"menu\":" + rid.dump() + "}"),
      std::string::npos);
  // The window's own copy of the menu was renewed as well, so the menu bar and the event agree.
  EXPECT_FALSE(host.native.windowMenu->items[2].items[0].checked);

  // Popped up at a point; an image's handle is no menu; an empty menu has nothing to show.
  host.value("menuPopup", {{"rid", rid}, {"x", 10}, {"y", 20.5}});
  host.native.popupChoice("new");
  // "new" is not a check item, so its event has no "checked" field.
  EXPECT_NE(host.lastScript().find("{\"id\":\"new\",\"menu\":" + rid.dump() + "}"), std::string::npos);
  json image = host.value("imageFromBytes", {{"bytes", kPngStart}});
  // Images and menus are both named by a rid. The handle exists here, but it is refused because it
  // belongs to the wrong kind of resource.
  EXPECT_EQ(host.refusal("menuPopup", {{"rid", image}, {"x", 1}, {"y", 1}}), "No menu with the handle " + image.dump());
  // A menu may be made without items; it is only refused when it is to be shown.
  json empty = host.value("menuNew");
  EXPECT_EQ(host.refusal("menuPopup", {{"rid", empty}, {"x", 1}, {"y", 1}}),
            "The menu " + empty.dump() + " has no items to show");

  // Released, the window's menu bar goes; a choice from a menu already released reaches nobody.
  host.value("resourceClose", {{"rid", rid}});
  EXPECT_FALSE(host.native.windowMenu);
  // The fake still holds the callback from menuPopup, and the page still listens for the event.
  // That no script goes out is therefore due to the release of the menu, so the callback must cope
  // with a menu that is gone.
  host.native.popupChoice("new");
  EXPECT_EQ(host.lastScript(), "");
}

TEST(Window, QueriesAnswerTheFactsAndTheToggleMaximizes) {
  Host host;
  // A reference, so the changes below are what windowFacts() hands out on later queries.
  auto& f = host.native.facts;
  // The view is 30 lower and 30 shorter than the window (900 - 30 = 870), so an answer that mixed
  // up the window and the web view would show.
  f.width = 1440, f.height = 900, f.x = 240, f.y = 90, f.viewWidth = 1440, f.viewHeight = 870, f.viewY = 30;
  f.scaleFactor = 2, f.focused = true, f.visible = true, f.title = "Pelverin — Ardensy Edition", f.theme = "light";
  f.monitors = {{"Screen", 0, 0, 1920, 1080, 2, true}};
  EXPECT_EQ(host.value("windowGetSize"), (json{{"width", 1440}, {"height", 900}}));
  EXPECT_EQ(host.value("windowGetPosition"), (json{{"x", 240}, {"y", 90}}));
  EXPECT_EQ(host.value("webviewGetSize"), (json{{"width", 1440}, {"height", 870}}));
  EXPECT_EQ(host.value("webviewGetPosition"), (json{{"x", 0}, {"y", 30}}));
  EXPECT_EQ(
      host.value("windowGetMonitors"),
      json::parse(R"([{"name":"Screen","x":0,"y":0,"width":1920,"height":1080,"scaleFactor":2,"primary":true}])"));
  // Numbers in nlohmann::json compare by value, so the whole number 2 matches a scale factor held
  // as 2.0.
  EXPECT_EQ(host.value("windowGetScaleFactor"), 2);
  EXPECT_EQ(host.value("windowGetTitle"), "Pelverin — Ardensy Edition");
  EXPECT_EQ(host.value("windowGetTheme"), "light");
  EXPECT_EQ(host.value("windowIsFocused"), true);
  EXPECT_EQ(host.value("windowIsMaximized"), false);
  host.value("windowToggleMaximize");
  // The fake flips facts.maximized on each toggle, so the second query shows that the facts are
  // asked for afresh and not remembered.
  EXPECT_EQ(host.value("windowIsMaximized"), true);
}

TEST(ShowInFolder, OnlyForPathsInTheFileScope) {
  test_support::TestDir dir;
  Host host;
  const std::string file = dir / "backup.json";
  EXPECT_EQ(host.refusal("hostShowInFolder", {{"path", file}}).rfind("Forbidden path: " + file, 0), 0u);
  // A path with ".." in it is refused in the same way.
  EXPECT_EQ(host.refusal("hostShowInFolder", {{"path", dir / "picked/../backup.json"}}).rfind("Forbidden path: ", 0),
            0u);
  EXPECT_TRUE(host.native.shownInFolder.empty());
  host.native.savePath = file;
  // The save dialog is what brings the path into the scope; the same call that was refused above
  // then succeeds.
  host.value("hostChooseSavePath");
  host.value("hostShowInFolder", {{"path", file}});
  // The test writes no file at this path, so it is the scope and not the presence of the file that
  // decides. The count of one also confirms that the refused calls did not get here.
  EXPECT_EQ(host.native.shownInFolder.size(), 1u);
}
