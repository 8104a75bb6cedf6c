#pragma once
#include <string>

#include "path_separator.h"

// The game folder's lock file, which the Linux launcher and the Windows exe
// (under Wine too) lock alike, so that the two never switch one folder at
// once: a record lock on its first byte. Wine takes a Windows byte-range lock
// as a POSIX record lock on the same range, which the Linux launcher's
// open-file-description lock meets (a flock() would not).
namespace qs::platform {

// The hidden file inside every game folder that launchers of that folder lock.
inline constexpr char kFolderLockFile[] = ".quorvane-shell.lock";
inline constexpr long long kFolderLockOffset = 0;
inline constexpr long long kFolderLockLength = 1;

// The lock file's path as the player reads it, spelt as `folder` is (closed
// as a game folder is), for naming it in a refusal.
inline std::string FolderLockFileShown(const std::string& folder) {
    return WithClosingSeparator(folder) + kFolderLockFile;
}

// A refusal's reason about the lock file, which names it: whatever sits at
// that name is what the player has to look at.
inline std::string AboutLockFile(const std::string& shownPath, const std::string& reason) {
    return "'" + shownPath + "': " + reason;
}

}  // namespace qs::platform
