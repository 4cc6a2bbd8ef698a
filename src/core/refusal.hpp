// The failure that a host operation answers with when it refuses a call.
#pragma once
#include <stdexcept>

namespace pelverin {

/** A call that an operation refuses; what() is the text the page receives. */
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace pelverin
