#pragma once
#include <string>

// Where the Linux launcher keeps its settings file.
namespace qs::platform::posix {

// The settings file's name, as the launcher's core names it.
inline constexpr char kSettingsFile[] = "quorvane-shell.ini";

// The launcher's own folder when `fileName` is already there or this user may
// create files there (a portable copy, the demo); otherwise the user's config
// folder for the launcher: $XDG_CONFIG_HOME/quorvane-shell/, or
// ~/.config/quorvane-shell/ when that variable is unset or not absolute.
// Ends with "/". Nothing is made here.
std::string ChooseSettingsFolder(const std::string& ownFolder, const std::string& fileName);

// Makes `folder` and each missing folder above it, mode 0700 as the XDG rules
// ask for; folders already there are left as they are. True when it is there.
bool MakeFolderChain(const std::string& folder);

}  // namespace qs::platform::posix
