#pragma once
#include <string>

namespace qs::platform::win32 {

// Where the settings file lives, ending with "\": the exe's folder while it
// takes a new file (a copy in a folder of the player's own), else, for an
// exe the player may not write beside (Program Files), the user's own
// "%APPDATA%\quorvane-shell\", which `toMake` says to make at the first write.
std::string ChooseSettingsFolder(bool& toMake);

}  // namespace qs::platform::win32
