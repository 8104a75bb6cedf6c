#pragma once
#include <string>
#include <string_view>

// The XDG base folders, by the one rule the whole Linux launcher goes by:
// the settings, the log, the game managers' folders and the home Trash.
namespace qs::platform::posix {

// HOME, else the home the system has for this user; "" with none.
std::string HomeFolder();

// A base folder: `value` (the variable's, null when unset) when it is an
// absolute path (a relative one is invalid and ignored), else `fallback`
// under `home`; "" when neither gives one. No closing "/", except for "/".
std::string XdgFolder(const char* value, const std::string& home, std::string_view fallback);

// From the environment and HomeFolder: $XDG_CONFIG_HOME, else ~/.config.
std::string XdgConfigHome();
// $XDG_DATA_HOME, else ~/.local/share.
std::string XdgDataHome();
// $XDG_STATE_HOME, else ~/.local/state.
std::string XdgStateHome();

}  // namespace qs::platform::posix
