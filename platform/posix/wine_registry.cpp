// Placeholder until the registry reader lands.
#include "posix/wine_registry.h"

namespace qs::platform::posix {
std::string DefaultWinePrefix() { return {}; }
std::string ReadWineRegistryString(const std::string&, const std::string&, const std::string&) { return {}; }
std::string WindowsPathToUnix(const std::string&, const std::string&) { return {}; }
std::string WinePrefixHolding(const std::string&) { return {}; }
}  // namespace qs::platform::posix
