/*
 * Looks up arguments by name in a call's JSON and returns them as C++ values. The readers share
 * one lookup, which treats an absent argument and a JSON null alike, and one refusal, which leaves
 * by exception. Only the boolean reader never refuses: it falls back to false.
 */
#include "arguments.hpp"

#include <cmath>

#include "refusal.hpp"

namespace pelverin {

using nlohmann::json;

// The readers dereference their pointer right after checks that end here, so this must never
// return.
void invalidArgument(const char* op, const std::string& what) {
  throw Refusal(std::string("Invalid argument to ") + op + ": " + what);
}

namespace {

// The pointer refers into args, so it must not outlive them.
const json* member(const json& args, const char* name) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(name);
  return it == args.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

std::string stringArg(const json& args, const char* name, const char* op, bool required) {
  const json* value = member(args, name);
  if (value && value->is_string()) return value->get<std::string>();
  // A wrong type is refused even for an optional argument; only absence or null gives the empty
  // text.
  if (value) invalidArgument(op, std::string(name) + " must be text");
  if (required) invalidArgument(op, std::string(name) + " is missing");
  return {};
}

bool boolArg(const json& args, const char* name) {
  const json* value = member(args, name);
  return value && value->is_boolean() && value->get<bool>();
}

long long integerArg(const json& args, const char* name, const char* op) {
  const json* value = member(args, name);
  if (!value) invalidArgument(op, std::string(name) + " is missing");
  // A number parsed as floating point is refused even when whole: 3 passes, 3.0 does not.
  if (!value->is_number_integer()) invalidArgument(op, std::string(name) + " must be a whole number");
  return value->get<long long>();
}

double numberArg(const json& args, const char* name, const char* op) {
  const json* value = member(args, name);
  if (!value) invalidArgument(op, std::string(name) + " is missing");
  if (!value->is_number() || !std::isfinite(value->get<double>()))
    invalidArgument(op, std::string(name) + " must be a number");
  return value->get<double>();
}

std::vector<std::string> stringListArg(const json& args, const char* name, const char* op) {
  const json* value = member(args, name);
  if (!value) invalidArgument(op, std::string(name) + " is missing");
  if (!value->is_array()) invalidArgument(op, std::string(name) + " must be a list of texts");
  std::vector<std::string> out;
  for (const auto& v : *value) {
    if (!v.is_string()) invalidArgument(op, std::string(name) + " must be a list of texts");
    out.push_back(v.get<std::string>());
  }
  return out;
}

}  // namespace pelverin
