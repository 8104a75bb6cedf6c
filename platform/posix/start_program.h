#pragma once
#include <string>

namespace qs::platform::posix {

// Starts the program detached (own session, standard streams on /dev/null) in
// the working folder, not waiting for it. A Windows executable goes through
// `wine` from PATH. True once the program (or wine) was executed; otherwise
// `error`, when given, receives the errno that stopped it.
bool StartDetached(const std::string& program, const std::string& workFolder, int* error = nullptr);

}  // namespace qs::platform::posix
