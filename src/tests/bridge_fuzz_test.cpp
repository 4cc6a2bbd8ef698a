// Malformed and oversized calls through the bridge: each is answered with a plain refusal text, and the host
// goes on answering sound calls afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "core/bridge.hpp"
#include "core/configuration.hpp"
#include "inline_host.hpp"

using namespace pelverin;
using nlohmann::json;

namespace {

struct Host : test_support::InlineHost {  // inline: a crash would end the test
  // The answer is parsed as well, so one that is not valid JSON throws and fails the test.
  json call(std::string_view message) { return json::parse(answer(message)); }
};

// The calls a fuzz run sends, by kind, each expected to be refused.
struct Corpus {
  // A vector keeps the kinds in the order they were added, which is the order of the run and of
  // the printed counts.
  std::vector<std::pair<std::string, std::vector<std::string>>> kinds;
  // Starts a new kind and returns its list. The reference points into the vector, so the next call
  // may move the lists and leave it dangling: finish one kind before starting another, as
  // malformedCalls does.
  std::vector<std::string>& kind(const std::string& name) {
    return kinds.emplace_back(name, std::vector<std::string>{}).second;
  }
};

// For calls that are well-formed JSON. dump throws on text that is not valid UTF-8, so calls with
// broken bytes are written out as raw strings instead.
std::string callText(const json& op, const json& args) { return json{{"op", op}, {"args", args}}.dump(); }

// Builds the corpus kind by kind, partly from fixed texts and partly from random ones.
Corpus malformedCalls() {
  Corpus corpus;
  // The fixed seed gives the same calls on every run, so a failure can be repeated. The draws are
  // reduced with % because the standard distributions may differ between libraries. An added or
  // removed draw changes the random calls after it.
  std::mt19937 random(20261216);

  auto& bad = corpus.kind("bad JSON");
  const std::string sound =
      callText("hostWriteTextFile", {{"path", "/tmp/pelverin-fuzz.json"}, {"text", "{\"a\":[1,2]}"}});
  // Starts with the empty text and stops one character short of the whole call.
  for (std::size_t n = 0; n < sound.size(); ++n) bad.push_back(sound.substr(0, n));  // every cut-off call
  // A call that could never succeed (nothing is in the file scope), with bytes flipped, dropped or added: every
  // mutant is bad JSON, a call without its operation or arguments, or one refused by its operation.
  for (int i = 0; i < 400; ++i) {
    std::string mutant = sound;
    // Makes one to three edits. The call is far longer than three characters, so erasing cannot
    // empty it and the modulo below never divides by zero.
    for (int edits = 1 + random() % 3; edits > 0; --edits) {
      const std::size_t at = random() % mutant.size();
      switch (random() % 3) {
        case 0:
          mutant[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          mutant.erase(at, 1);
          break;
        default:
          // The length 10 is given because the list contains a zero byte, which would otherwise
          // end it before the last two characters could be drawn.
          mutant.insert(at, 1, std::string_view("{}[]\\\",:\0\x80", 10)[random() % 10]);
      }
    }
    bad.push_back(mutant);
  }
  for (int i = 0; i < 300; ++i) {
    // One to 200 random bytes. Should they happen to form JSON, such as a lone digit, they still
    // lack an operation.
    std::string bytes(1 + random() % 200, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    bad.push_back(bytes);
  }
  for (const char* text :
       {"null", "true", "42", "\"hostShowMessage\"", "[]", "[\"appGetName\"]", "{}", "{\"args\":{}}",
        "{\"op\":\"appGetName\"} trailing", "{\"op\":\"appGetName\",}", "{'op':'appGetName'}", "{\"op\":\"app\\u00\"}",
        "{\"op\":\"\xff\xfe\"}", "{\"op\":\"app\xc3\"}", "\xef\xbb\xbf{\"op\":1}"})
    bad.push_back(text);
  // The explicit length of 20 carries the zero byte and the rest of the call into the string;
  // without it the text would stop after "appGet".
  bad.push_back(std::string("{\"op\":\"appGet\0Name\"}", 20));

  auto& types = corpus.kind("wrong types");
  // One value of each JSON type other than string. They serve first as the operation itself and
  // then as arguments that have to be strings.
  const std::vector<json> wrong = {42, true, json::array({"a"}), json{{"a", 1}}, nullptr, -1.5e308};
  for (const json& op : wrong) types.push_back(callText(op, json::object()));
  const std::vector<std::pair<const char*, std::vector<const char*>>> required = {
      {"hostShowMessage", {"message"}}, {"hostAskOkCancel", {"message"}},
      {"hostAskYesNo", {"message"}},    {"hostWriteTextFile", {"path", "text"}},
      {"hostReadTextFile", {"path"}},   {"hostReadTextFileLines", {"path"}},
      {"hostReadFile", {"path"}},       {"hostPathExists", {"path"}},
      {"hostCreateFolder", {"path"}},   {"hostListFolder", {"path"}},
      {"hostOpenUrl", {"url"}},         {"hostShowInFolder", {"path"}},
      {"hostPdfSave", {"path"}}};
  for (const auto& [op, names] : required) {
    // Here the arguments as a whole are not an object, whatever the operation needs.
    for (const json& args : {json(json::array()), json("text"), json(7), json(false)})
      types.push_back(callText(op, args));
    for (const char* name : names)
      for (const json& value : wrong) {
        // Holds a proper value for each name in the table above, so the one replaced below is the
        // only wrong one. It is built afresh for each value, so no replacement carries over:
        // hostWriteTextFile, with two names and six values, gives 12 calls.
        json args = {
            {"message", "m"}, {"path", "/tmp/pelverin-fuzz.json"}, {"text", "t"}, {"url", "https://a.example/"}};
        args[name] = value;
        types.push_back(callText(op, args));
      }
  }
  // Goes wrong one layer further in each time: the list, an entry, its name, its extensions, then
  // a single extension that is a number, contains a slash or is empty. Both file choosers get all
  // seven, making 14 calls.
  for (const json& filters : {json("JSON"), json::array({1}), json::array({{{"name", 1}}}),
                              json::array({{{"name", "JSON"}, {"extensions", "json"}}}),
                              json::array({{{"name", "JSON"}, {"extensions", {1}}}}),
                              json::array({{{"name", "JSON"}, {"extensions", {"a/b"}}}}),
                              json::array({{{"name", "JSON"}, {"extensions", {""}}}})})
    for (const char* op : {"hostChooseSavePath", "hostChooseOpenPath"})
      types.push_back(callText(op, {{"filters", filters}}));
  // This kind has the right type but an unknown value, so checking types alone would let it
  // through.
  types.push_back(callText("hostShowMessage", {{"message", "m"}, {"kind", "loud"}}));
  types.push_back(callText("hostShowMessage", {{"message", "m"}, {"title", 3}}));

  auto& deep = corpus.kind("deep nesting");
  // The brackets balance, so this is valid JSON and a parser that recursed once per level would go
  // 200,000 calls deep.
  deep.push_back(std::string(200000, '[') + std::string(200000, ']'));
  std::string objects;
  // Opens 100,000 objects, each the value of the one before. The calls below put a 1 in the middle
  // and add the closing braces.
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  deep.push_back(objects + "1" + std::string(100000, '}'));
  deep.push_back("{\"op\":\"appGetName\",\"args\":{\"x\":" + std::string(200000, '[') + std::string(200000, ']') +
                 "}}");
  deep.push_back("{\"op\":\"hostShowMessage\",\"args\":" + objects + "1" + std::string(100000, '}') + "}");
  deep.push_back(std::string(200000, '['));  // never closed
  deep.push_back(std::string(100000, '{'));
  // Just past the limit rather than far past it: 65 lists inside the call's object and its
  // arguments make 67 levels, where 64 are allowed.
  deep.push_back("{\"op\":\"appGetName\",\"args\":{\"x\":" + std::string(65, '[') + std::string(65, ']') + "}}");
  for (int i = 0; i < 50; ++i) {
    std::string mixed;
    // Gives 65 to 5064 levels, so the nesting alone is over the limit before the call's own object
    // is counted.
    const int levels = 65 + static_cast<int>(random() % 5000);
    for (int l = 0; l < levels; ++l) mixed += (random() % 2) ? "[" : "{\"k\":";
    deep.push_back("{\"op\":\"appGetName\",\"args\":" + mixed + "0");  // cut off: neither closed nor valid
  }

  auto& huge = corpus.kind("huge texts");
  // 32 << 20 is 33,554,432 characters, all of them in the operation's name, which makes this a
  // test of refusing an unknown name at that size.
  huge.push_back(callText(std::string(32 << 20, 'x'), json::object()));
  huge.push_back(callText("hostWriteTextFile",
                          {{"path", "/tmp/" + std::string(1 << 20, 'p')}, {"text", std::string(16 << 20, 't')}}));
  huge.push_back(callText("hostOpenUrl", {{"url", "file:///" + std::string(8 << 20, 'u')}}));
  huge.push_back("{\"op\":\"" + std::string(16 << 20, '\\'));  // a string of escapes, never ended
  huge.push_back("{\"op\":\"" + std::string(16 << 20, 'a'));   // never ended
  huge.push_back("{\"op\":\"appGetName\",\"args\":{\"x\":\"" + std::string(8 << 20, '\x01') +
                 "\"}}");  // raw control characters
  // A single number of 8,388,608 digits, far beyond the range of a double.
  huge.push_back("[" + std::string(8 << 20, '1') + "]");

  auto& unknown = corpus.kind("unknown operations");
  // Several differ from a real operation by case, a space or a line break alone, so a lookup that
  // trimmed or folded names would let them through. Others are names that JavaScript objects
  // inherit.
  for (const char* op : {"HOSTSHOWMESSAGE", "hostShowMessage ", " hostShowMessage", "hostshowmessage", "windowClose",
                         "windowSetSize", "windowHide", "fsRemove", "fsRename", "fsCopy", "fsWriteFile", "fsWatch",
                         "hostOpenWithProgram", "", "__proto__", "constructor", "toString", "hostWriteTextFile\n"})
    unknown.push_back(callText(op, json::object()));
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.:/";
  for (int i = 0; i < 200; ++i) {
    std::string op(1 + random() % 40, 'a');
    for (char& c : op) c = letters[random() % letters.size()];
    unknown.push_back(callText(op, {{"path", "/etc/passwd"}}));
  }
  return corpus;
}

}  // namespace

// Sends the whole corpus to one host, so damage done by an early call would show in the later
// ones.
TEST(BridgeFuzz, EveryMalformedCallIsRefusedWithAPlainText) {
  Host host;
  const Corpus corpus = malformedCalls();
  std::size_t tried = 0, refused = 0;
  std::string counts;
  for (const auto& [kind, calls] : corpus.kinds) {
    for (const auto& message : calls) {
      json answer = host.call(message);
      ++tried;
      // A missing "ok" is read as true and therefore does not count as a refusal. The error text
      // must be there, be a string and not be empty.
      const bool plainRefusal = answer.value("ok", true) == false && answer.contains("error") &&
                                answer["error"].is_string() && !answer["error"].get<std::string>().empty();
      // An expectation rather than an assertion, so the run goes on and counts the rest. The texts
      // are cut short because some calls are many megabytes long.
      EXPECT_TRUE(plainRefusal) << kind << ": " << message.substr(0, 120) << " -> " << answer.dump().substr(0, 200);
      refused += plainRefusal;
    }
    counts += (counts.empty() ? "" : ", ") + std::to_string(calls.size()) + " " + kind;
  }
  // The host still answers a sound call.
  EXPECT_EQ(host.call(callText("appGetName", json::object())), (json{{"ok", true}, {"value", "Pelverin"}}));
  std::printf("bridge fuzz: %zu malformed calls tried (%s): %zu refused with a text, 0 crashes\n", tried,
              counts.c_str(), refused);
  // Without a lower bound an empty corpus would pass, since zero refused equals zero tried.
  EXPECT_GE(tried, 1000u);
  EXPECT_EQ(refused, tried);
}

TEST(BridgeFuzz, NestingLimitRefusesOnlyWhatIsTooDeep) {
  Host host;
  // nested(3) gives "[[[]]]", a list three levels deep.
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // 64 levels in all (the call's object and its args count) pass; one more is refused, naming the limit.
  EXPECT_TRUE(host.call("{\"op\":\"appGetName\",\"args\":{\"x\":" + nested(62) + "}}")["ok"]);
  // The call's object and its arguments take two levels: 2 + 62 = 64 passes above, while 2 + 63 =
  // 65 is refused here.
  json refused = host.call("{\"op\":\"appGetName\",\"args\":{\"x\":" + nested(63) + "}}");
  EXPECT_EQ(refused["error"], "Invalid host call: its values are nested deeper than 64 levels");
  // Brackets inside texts, escaped quotes among them, are no nesting.
  const std::string brackets = std::string(100000, '[') + "\\\"" + std::string(100000, '{');
  // The escaped quote stands between the two runs of brackets. A depth count that took it for the
  // end of the text would count the 100,000 braces after it as nesting and refuse the call.
  json shown = host.call("{\"op\":\"hostShowMessage\",\"args\":{\"message\":\"" + brackets + "\"}}");
  EXPECT_EQ(shown, (json{{"ok", true}, {"value", "Ok"}}));
  // The box shows the quote without its backslash, so the message arrived decoded and uncut.
  EXPECT_EQ(host.native.boxes.back().message, std::string(100000, '[') + "\"" + std::string(100000, '{'));
}
