// The call that carries one piece of a large text, read without the general JSON parser: that parser decodes a
// text of several megabytes at a few tens of megabytes a second, the reader here at memory speed. It reads the
// one shape the page's script writes, {"op":"<name>","args":{"id":<number>,"text":"<text>"}}, and takes what the
// general parser would take from it; anything else is left to the general parser.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelverin {

struct PieceCall {
  std::string op;
  std::uint64_t id = 0;
  std::string text;  // decoded: UTF-8
};

std::optional<PieceCall> readPieceCall(std::string_view message);

/** Decodes the JSON string that starts after the opening quote at pos; pos ends after the closing quote. */
std::optional<std::string> readJsonString(std::string_view json, std::size_t& pos);

}  // namespace pelverin
