// Placeholder until the program start lands.
#include "posix/start_program.h"

namespace qs::platform::posix {
bool StartDetached(const std::string&, const std::string&) { return false; }
}  // namespace qs::platform::posix
