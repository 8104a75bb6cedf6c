// The game folder's lock: an open-file-description record lock on a hidden
// file inside the folder itself. Every launcher that may switch the folder can
// create or open it there, with no runtime folder or shared /tmp name in
// between that the session may lack or another user may take first; the
// kernel lets it go when the holder ends, however it ends; and the Windows exe
// under Wine, whose byte-range lock on that file is a record lock too, meets
// it. Not the folder itself: the INI writer locks that for each write, also
// during a launch.
#include "posix/folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "lock_wait.h"
#include "posix/system_error.h"
#include "posix/user_name.h"

namespace qs::platform::posix {
namespace {

class FileLock final : public Os::Lock {
public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override { close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

// Opened only to be locked: a write lock needs write access. No links, no
// waiting on a FIFO, no terminal taken over by a planted device.
constexpr int kOpenFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// A new lock file is for those who may switch the folder and no one else:
// whoever can merely read the folder could otherwise hold every launch back.
// It belongs to the folder's owner and group where the creator may give it
// (root, as after su, would otherwise keep the player out of it).
mode_t ModeLikeTheFolder(const struct stat& folder) {
    mode_t mode = S_IRUSR | S_IWUSR;
    if (folder.st_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
    if (folder.st_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
    return mode;
}

void ShareLikeTheFolder(int fd, const struct stat& folder) {
    const mode_t mode = ModeLikeTheFolder(folder);
    int refused = 0;
    if (geteuid() == 0) refused |= fchown(fd, folder.st_uid, folder.st_gid);
    else if (folder.st_mode & S_IWGRP) refused |= fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
    refused |= fchmod(fd, mode);
    (void)refused;  // a best effort: the lock works whoever owns its file
}

// A new lock file renamed over the one there, in one step, so that no other
// launcher finds the name missing meanwhile; -1 with errno set when it can't be.
int ReplaceLockFile(int folderFd, const struct stat& folder) {
    const std::string made = std::string(kFolderLockFile) + "." + std::to_string(getpid());
    const int fd = openat(folderFd, made.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return -1;
    ShareLikeTheFolder(fd, folder);
    if (renameat(folderFd, made.c_str(), folderFd, kFolderLockFile) != 0) {
        const int error = errno;
        unlinkat(folderFd, made.c_str(), 0);
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The lock file's descriptor, made when missing; -1 with errno set otherwise.
int OpenLockFile(int folderFd) {
    struct stat folder {};
    if (fstat(folderFd, &folder) != 0) return -1;
    // Read-only is read-only for root too, as for the INI writer: such a
    // folder gets no new file, but one already there still serves.
    if (!(folder.st_mode & S_IWUSR)) {
        const int fd = openat(folderFd, kFolderLockFile, kOpenFlags);
        if (fd < 0 && errno == ENOENT) errno = EACCES;
        return fd;
    }
    // Created or found; a file removed in between is looked for again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = openat(folderFd, kFolderLockFile, kOpenFlags | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ShareLikeTheFolder(fd, folder);
            return fd;
        }
        if (errno != EEXIST) return -1;
        fd = openat(folderFd, kFolderLockFile, kOpenFlags);
        if (fd >= 0) {
            // One made by the Windows exe under Wine has the umask's rights,
            // readable to all: a reader's lock would hold launches back.
            struct stat st {};
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                (st.st_mode & 0777) != ModeLikeTheFolder(folder))
                (void)fchmod(fd, ModeLikeTheFolder(folder));  // a best effort, as for a new file
            return fd;
        }
        // Made by another user who kept it to themselves: the folder's owner
        // puts one of its own in its place rather than be locked out for good.
        if (errno == EACCES && folder.st_uid == geteuid()) return ReplaceLockFile(folderFd, folder);
        if (errno != ENOENT) return -1;
    }
    return -1;
}

// The lock on the agreed byte, not waited for: 0, or errno.
int TryLock(int fd) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = kFolderLockOffset;
    range.l_len = kFolderLockLength;
    return fcntl(fd, F_OFD_SETLK, &range) == 0 ? 0 : errno;
}

}  // namespace

// The user the lock file belongs to when it is not this one; "" otherwise.
std::string OtherOwner(int folderFd) {
    struct stat st {};
    if (fstatat(folderFd, kFolderLockFile, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid == geteuid()) return {};
    return UserName(st.st_uid);
}

Os::FolderTurn LockGameFolder(int folderFd, int waitMs, const std::string& shown) {
    Os::FolderTurn turn;
    // Every refusal from here on is about the lock file, not the folder.
    auto refuse = [&turn, &shown](int error) {
        turn.status = ErrnoStatus(error);
        turn.status.reason = AboutLockFile(shown, turn.status.reason);
    };
    const int fd = OpenLockFile(folderFd);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM) turn.lockOwner = OtherOwner(folderFd);
        refuse(error);
        return turn;
    }
    auto lock = std::make_unique<FileLock>(fd);
    // Anything but a plain file at that name was not put there by a launcher.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refuse(st.st_mode == 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
        return turn;
    }
    int error = 0;
    const LockTry waited = WaitForLock(waitMs, [&](int) {
        while ((error = TryLock(fd)) == EINTR) {
        }
        return error == 0 ? LockTry::kHad : error == EAGAIN || error == EACCES ? LockTry::kHeld : LockTry::kFailed;
    });
    if (waited == LockTry::kHad) {
        turn.lock = std::move(lock);
    } else if (waited == LockTry::kHeld) {
        turn.busy = true;
        turn.lockOwner = OtherOwner(folderFd);
    } else {
        refuse(error);  // a file system without locks: never go on unlocked
    }
    return turn;
}

}  // namespace qs::platform::posix
