#pragma once
#include <string>
#include <vector>

namespace qs::platform::posix {

// The first of `programs` that a running process was started from, natively
// or through Wine; "" when none.
std::string FindRunningProgram(const std::vector<std::string>& programs);

}  // namespace qs::platform::posix
