#pragma once
#include <string>
#include <vector>

namespace qs::platform::win32 {

// How long after a look that found nothing the second one is taken.
inline constexpr int kSecondLookMs = 30;

// The first of `programs` that a running process's image is; "" when none,
// or kStartingProgram while a young start.exe starts something untold.
std::string FindRunningProgram(const std::vector<std::string>& programs);

}  // namespace qs::platform::win32
