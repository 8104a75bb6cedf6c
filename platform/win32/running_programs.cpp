#include "win32/running_programs.h"

namespace qs::platform::win32 {

std::string FindRunningProgram(const std::vector<std::string>&) { return {}; }

}  // namespace qs::platform::win32
