#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// The registry of a Wine prefix, for a launcher that runs beside the game on Linux.
namespace qs::platform::posix {

// The prefix the launcher looks in: $WINEPREFIX, else ~/.wine.
std::string DefaultWinePrefix();

// The prefix Wine uses for a process with these values of WINEPREFIX and HOME
// (null when unset), run by `user`: WINEPREFIX, else HOME's .wine, else the
// user's home folder's.
std::string WinePrefixOf(const char* winePrefix, const char* home, uid_t user);

// A string value under HKEY_LOCAL_MACHINE\<key> from <prefix>/system.reg, the
// 32-bit view (Wow6432Node) first. A Windows path in the value is turned into
// the Linux path it stands for. "" when anything is missing. Throws Error
// "Invalid data type for '<value>'" for a value that is no string.
std::string ReadWineRegistryString(const std::string& prefix, const std::string& key,
                                   const std::string& value);

// The same lookup, giving the text as stored (UTF-8, escapes decoded, cut at
// its first NUL) without turning it into a Linux path.
std::string ReadWineRegistryText(const std::string& prefix, const std::string& key,
                                 const std::string& value);

// "C:\Games\Q\" -> "<prefix>/dosdevices/c:" resolved + "/Games/Q/"; "" when the
// drive is unknown or the text is no drive path. "." and ".." are resolved the
// way Windows does (never above the drive's root), and a name that exists on
// disk in another case is spelt as on disk, as Wine finds it.
std::string WindowsPathToUnix(const std::string& prefix, const std::string& windowsPath);

// The names of a path below a drive's root ("\\" or "/" between them), with "."
// dropped and ".." taking the name before it away, never going above the root.
std::vector<std::string> WindowsPathNames(std::string_view path);

// The Wine prefix holding a Linux path (a folder with dosdevices/ and drive_c/ above it), or "".
std::string WinePrefixHolding(const std::string& path);

}  // namespace qs::platform::posix
