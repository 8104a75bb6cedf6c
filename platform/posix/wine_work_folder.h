#pragma once
#include <string>
#include <string_view>

// Where a Windows program started through Wine finds itself working.
namespace qs::platform::posix {

// The longest working folder, in UTF-16 units without the closing backslash,
// that Wine lets a Windows program start in; a longer one starts it in
// C:\windows instead.
inline constexpr size_t kLongestWorkFolder = 258;

// The Windows path Wine gives an existing Linux path in `prefix`, without a
// closing backslash: the drive whose root in dosdevices is the deepest folder
// holding it (the first letter among equals), or "\\?\unix\..." when no drive
// does. A prefix with no dosdevices yet gets Z: for "/", as Wine makes it.
// "" when the path can't be resolved.
std::string WineWindowsPath(const std::string& prefix, const std::string& path);

// Whether a Windows program started through Wine with this folder as its
// working folder really works there: in the prefix holding the folder, else
// $WINEPREFIX or ~/.wine, as the start picks it. A folder that can't be
// resolved fits: the start itself reports what is wrong with it.
bool FitsWineWorkFolder(const std::string& folder);

}  // namespace qs::platform::posix
