#pragma once
#include <string>

namespace qs::platform::win32 {

// Where the settings file lives, ending with "\": the exe's folder when the
// file is there, or when it takes a new file (a copy in a folder of the
// player's own) and the user's folder holds none; otherwise, for an exe the
// player may not write beside (Program Files), the user's own
// "%APPDATA%\quorvane-shell\", which `toMake` says to make at the first write.
std::string ChooseSettingsFolder(bool& toMake);
// The same for the exe's folder `own` and the user's `appData` ("" for none).
std::string ChooseSettingsFolder(const std::string& own, const std::string& appData, bool& toMake);

}  // namespace qs::platform::win32
