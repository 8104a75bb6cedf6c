#include "posix/running_programs.h"

namespace qs::platform::posix {

std::string FindRunningProgram(const std::vector<std::string>&) { return {}; }

}  // namespace qs::platform::posix
