// Placeholder until the INI engine lands.
#include "posix/ini_text.h"

namespace qs::platform::posix::ini {
std::string ReadValue(std::string_view, std::string_view, std::string_view) { return {}; }
std::string WriteValue(std::string_view content, std::string_view, std::string_view, std::string_view) {
    return std::string(content);
}
}  // namespace qs::platform::posix::ini
