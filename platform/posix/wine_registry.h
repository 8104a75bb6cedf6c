#pragma once
#include <string>

// The registry of a Wine prefix, for a launcher that runs beside the game on Linux.
namespace qs::platform::posix {

// A string value under HKEY_LOCAL_MACHINE\<key> from <prefix>/system.reg, the
// 32-bit view (Wow6432Node) first, as stored: UTF-8, escapes decoded, cut at
// its first NUL. "" when anything is missing. Throws Error "Invalid data type
// for '<value>'" for a value that is no string.
std::string ReadWineRegistryText(const std::string& prefix, const std::string& key,
                                 const std::string& value);

}  // namespace qs::platform::posix
