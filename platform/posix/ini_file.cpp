// Placeholder until the INI engine lands.
#include "posix/ini_file.h"
#include "error.h"

namespace qs::platform::posix {
std::string ReadIniKey(const std::string&, const std::string&, const std::string&) { return {}; }
void WriteIniKey(const std::string& path, const std::string&, const std::string&, const std::string&) {
    throw Error("Unable to write to " + path);
}
}  // namespace qs::platform::posix
