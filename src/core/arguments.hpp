// Reading the arguments of a host call: each reader refuses a wrong type with a text that names the operation
// and the argument.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pelverin {

/** Refuses a call for one of its arguments: "Invalid argument to <op>: <what>". */
[[noreturn]] void invalidArgument(const char* op, const std::string& what);

/** The text argument; "" when it is absent and not required. */
std::string stringArg(const nlohmann::json& args, const char* name, const char* op, bool required = true);

/** True only when the argument is the boolean true. */
bool boolArg(const nlohmann::json& args, const char* name);

/** A required whole number. */
long long integerArg(const nlohmann::json& args, const char* name, const char* op);

/** A required finite number. */
double numberArg(const nlohmann::json& args, const char* name, const char* op);

/** A required list of texts. */
std::vector<std::string> stringListArg(const nlohmann::json& args, const char* name, const char* op);

}  // namespace pelverin
