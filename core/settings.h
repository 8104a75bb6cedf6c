#pragma once
#include <string>
#include <vector>

#include "error.h"
#include "os.h"

namespace qs {

using platform::kSettingsFileName;

namespace section {
inline constexpr char kPaths[] = "Paths";
inline constexpr char kDataFolders[] = "Data folders";
inline constexpr char kRussian[] = "Russian";
inline constexpr char kLastOptions[] = "Last options";
inline constexpr char kLastLaunch[] = "Last launch";
}  // namespace section

inline constexpr char kAppPathKey[] = "AppPath";
// The longest value a read gives: one as long may have been cut.
inline constexpr size_t kLongestValue = 2047;
// The Wine that starts the editions on Linux; empty: WINE, else wine on PATH.
inline constexpr char kWineKey[] = "Wine";
inline constexpr char kRegistryKey[] = "SOFTWARE\\Tessandrel\\Quorvane\\1.0";

// The settings file in the folder the platform keeps it in: beside the launcher,
// or on Linux the user's config folder when the launcher's own is not writable
// (decided once per run).
std::string SettingsPath(platform::IniFiles& os);

// One key of any INI file; "" when missing. Nothing is cached.
std::string ReadIniValue(platform::Os& os, const std::string& path, const std::string& section,
                         const std::string& key);
// Sets one key; throws WriteRefusal when refused, and for text holding a line
// break or NUL, which would spill into other keys.
void WriteIniValue(platform::Os& os, const std::string& path, const std::string& section,
                   const std::string& key, const std::string& value);

// The error a refused write of the file at `path` raises, for the error box:
// text::UnableToWrite(<path>, reason), carrying the system's refusal.
Error WriteRefusal(platform::Os& os, const std::string& path, const platform::Status& why);

// Run as root, the user that the nearest folder already there on the way to
// `path` belongs to when that is another user (a home kept by sudo -E): what
// root made there would lock that user out. `folder` gets that folder. ""
// otherwise, and always on Windows.
std::string OthersFolderOnTheWay(platform::Os& os, const std::string& path, std::string& folder);

std::string ReadSetting(platform::Os& os, const std::string& section, const std::string& key);

// The game folder as every path in it is built: [Paths] AppPath, given its
// closing separator when the player left it off ("C:\Games\Quorvane" as
// "C:\Games\Quorvane\"), so that a name appended to it lands inside. ""
// while the setting is empty.
std::string GameFolder(platform::Os& os);
// Whether any edition's executable is in the folder (given as GameFolder gives it).
bool HoldsGame(platform::Os& os, const std::string& folder);
void WriteSetting(platform::Os& os, const std::string& section, const std::string& key,
                  const std::string& value);

// Where the start-up found the game folder, when not where it always looks.
struct SeedReport {
    std::string prefix;   // the Wine prefix of another tool it came from; "" when none
    bool proton = false;  // that prefix is Steam's Proton's
    // The settings file is there and could not be read (an I/O error): the
    // message line's text, with the system's reason; nothing was written.
    std::string unreadable;
    // The game folder remembered, which no longer held the game when it was
    // found elsewhere; "" otherwise.
    std::string movedFrom;
    // Where the game's registry entry was looked for, when it was: the
    // registry's own place (Linux: the default Wine prefix), then the prefixes
    // of the game managers; empty where nothing was looked for.
    std::vector<std::string> searched;
    bool managersHadNone = false;  // no game manager had a prefix to look in
};

// Start-up: the game folder from the registry while it is empty or no longer
// holds the game (on Linux from the prefixes of the game managers when the
// default prefix has none; a remembered folder stays when none is found),
// every other missing or empty key set to its default, and the Wine the
// settings name handed to the platform. Only a missing file, section or key
// is empty: a file that can't be read is left alone (SeedReport::unreadable).
SeedReport SeedSettings(platform::Os& os);

}  // namespace qs
