#pragma once
#include "os.h"

namespace qs::platform::posix {

// The hidden file inside every game folder that launchers of that folder lock.
inline constexpr char kFolderLockFile[] = ".quorvane-shell.lock";

// Locks the game folder open at `folderFd` (a folder opened as Wine finds it,
// so every spelling of its path arrives at the same one), waiting up to
// `waitMs` for another holder; the lock goes with the returned object or the
// process. Without a lock, the system's reason or `busy`.
Os::FolderTurn LockGameFolder(int folderFd, int waitMs);

}  // namespace qs::platform::posix
