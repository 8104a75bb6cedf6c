#pragma once
#include <string>
#include <vector>

namespace qs::platform::posix {

// The first of `programs` that a running process was started from, natively
// or through Wine; "" when none. A start through Wine under way in the
// game's prefix, younger than platform::kStartingSeconds, counts as the
// edition it names (the program, or a shortcut leading to it), else as
// platform::kStartingProgram. `proc` is where the processes are listed.
std::string FindRunningProgram(const std::vector<std::string>& programs, const std::string& proc = "/proc");

}  // namespace qs::platform::posix
