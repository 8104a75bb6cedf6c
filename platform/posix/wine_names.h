#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "posix/paths.h"

// Paths as the editions see them: they run under Wine, which reads "\" as a
// separator, takes drive letters through the prefix's drive links and finds
// names in any letter case. The launcher finds the same folders and files,
// and every lookup of a name as Wine finds it goes through here.
namespace qs::platform::posix {

// ---- Windows paths ----

// "C:\..." or "C:/...": a drive letter and a separator after its colon.
bool IsDrivePath(std::string_view path);

// `path` with each "\" as "/".
std::string SlashSeparated(std::string path);

// The names of a path below a drive's root ("\\" or "/" between them), with "."
// dropped and ".." taking the name before it away, never going above the root.
std::vector<std::string> WindowsPathNames(std::string_view path);

// A path as the launcher built it, spelt for Linux before any folder is
// looked in: "\" as "/", and a drive path ("C:\Games\Q\") through the drive
// link of the prefix Wine uses ($WINEPREFIX, else ~/.wine), "." and ".."
// taken as Windows takes them. nullopt for a drive that prefix lacks.
std::optional<std::string> LinuxSpelling(const std::string& built);

// A drive path of `prefix` ("C:\Games\Q\", also "C:") as the Linux path Wine
// opens: through the drive's link, "." and ".." as Windows takes them, and
// each name found as FindInFolders finds it; a name not there, or not to be
// told apart from another, and all after it keep the spelling given. "" for
// a drive the prefix lacks or text that is no drive path.
std::string WindowsPathToUnix(const std::string& prefix, const std::string& windowsPath);

// ---- Names as Wine finds them ----

enum class Lookup {
    kFound,      // every step is there
    kMissing,    // a step is not there: the rest keeps the spelling given
    kAmbiguous,  // a step matches several entries in its folder and none exactly
    kNoDrive,    // a drive path whose drive the prefix lacks
};

struct FoundPath {
    std::string path;  // the Linux path to use; empty for kAmbiguous and kNoDrive
    Lookup lookup = Lookup::kMissing;
};

// Each step of a Linux path found as Wine finds it: the exact spelling first,
// else the one entry of its folder that matches without regard to case. A path
// there as spelt costs one lstat and no listing.
FoundPath FindInFolders(const std::string& linuxPath);

// LinuxSpelling, then FindInFolders.
FoundPath FindAsWine(const std::string& built);

// The entries of `folder` that Wine takes for `name`, the exact one included.
// A folder unchanged for a few seconds is listed once until it changes.
std::vector<std::string> EntriesMatching(const std::string& folder, std::string_view name);

// Two names Wine takes for one: equal once each character is in upper case,
// by Unicode's simple mapping for the characters Wine folds (those below
// U+10000); bytes that are no UTF-8 only as they are.
bool SameNameToWine(std::string_view a, std::string_view b);

}  // namespace qs::platform::posix
