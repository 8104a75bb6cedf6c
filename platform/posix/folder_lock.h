#pragma once
#include <string>

#include "shared_folder_lock.h"
#include "os.h"

namespace qs::platform::posix {

using platform::kFolderLockFile;

// Locks the game folder open at `folderFd` (a folder opened as Wine finds it,
// so every spelling of its path arrives at the same one), waiting up to
// `waitMs` for another holder; the lock goes with the returned object or the
// process. Without a lock, the system's reason naming the lock file as
// `shown` (its path as the player reads it), or `busy`.
Os::FolderTurn LockGameFolder(int folderFd, int waitMs, const std::string& shown);

}  // namespace qs::platform::posix
