#pragma once
#include <string>
#include <vector>

namespace qs::platform::win32 {

// The first of `programs` that a running process's image is; "" when none,
// or kStartingProgram while a young start.exe starts something untold.
std::string FindRunningProgram(const std::vector<std::string>& programs);

}  // namespace qs::platform::win32
