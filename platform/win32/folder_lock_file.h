#pragma once
#include <windows.h>

#include <string>

#include "os.h"

// The Windows side of the game folder's lock: a mutex named by the folder's
// identity, so that every spelling of its path (C:, a mapped drive letter,
// Wine's Z:) meets one, and the lock file that the Linux launcher locks too.
namespace qs::platform::win32 {

// The folder mutex's name, from the folder's volume serial number and file
// index; "" when the folder can't be opened to ask.
std::wstring FolderMutexName(const std::string& folder);

// The game folder's lock file, open and locked.
class LockFile {
public:
    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Opens the file in `folder` (made when missing); the refusal names it.
    Status Open(const std::string& folder);
    // Takes the lock when free: true when had; false with `busy` when
    // another holds it, else with the system's reason in `status`.
    bool TryLock(bool& busy, Status& status);

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::string shown_;
    bool locked_ = false;
};

}  // namespace qs::platform::win32
