#include "posix/ini_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string_view>

#include "lock_wait.h"
#include "posix/ini_text.h"
#include "posix/paths.h"
#include "posix/small_file.h"
#include "posix/sync.h"
#include "posix/system_error.h"

namespace qs::platform::posix {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the close (and so the last write) succeeded.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The whole of an INI file already open, as fstat saw it.
bool ReadWhole(int fd, const struct stat& st, std::string& content) {
    return ReadOpenFile(fd, static_cast<size_t>(st.st_size), kIniFileLimit, content);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool HasLineBreakOrNul(const std::string& s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos; }

// The rights the player's umask takes from every file they make.
mode_t UmaskBits() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "Umask:") {
            std::string octal;
            status >> octal;
            return static_cast<mode_t>(std::strtoul(octal.c_str(), nullptr, 8)) & 0777;
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask & 0777;
}

// The mode open(O_CREAT, 0666) would give a new file.
mode_t NewFileMode() { return 0666 & ~UmaskBits(); }

// Holds an exclusive advisory lock on a folder for one read-modify-write of
// a file in it. The folder, not the file: the file's inode changes with each
// rename, and a lock file beside it would litter the game's folder.
class WritersLock {
public:
    explicit WritersLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_.get() < 0) return;
        int error = 0;
        const LockTry waited = WaitForLock(kLockWaitMs, [&](int) {
            while ((error = ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno) == EINTR) {
            }
            return error == 0 ? LockTry::kHad : error == EWOULDBLOCK ? LockTry::kHeld : LockTry::kFailed;
        });
        // File systems without flock (some network mounts) still get the
        // crash-safe rename; only the guard against a second writer is lost.
        held_ = waited == LockTry::kHad;
        locked_ = held_ || error == ENOLCK || error == EOPNOTSUPP || error == EBADF;
        if (!held_) errno = error;  // why not, for the refusal
    }
    bool ok() const { return fd_.get() >= 0 && locked_; }
    // Really locked: no other writer is at work in the folder.
    bool held() const { return fd_.get() >= 0 && held_; }
    int fd() const { return fd_.get(); }

private:
    Fd fd_;
    bool locked_ = false;
    bool held_ = false;
};

// The name mkostemp gives a temporary file for `name`: ".name." and six
// letters or digits.
bool IsTemporaryName(std::string_view entry, std::string_view name) {
    constexpr size_t kRandom = 6;
    if (entry.size() != name.size() + 2 + kRandom || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.')
        return false;
    return std::all_of(entry.end() - kRandom, entry.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The copy the Windows exe (under Wine) edits before it replaces `name`:
// "name.qs-<process id>-<number>.tmp".
bool IsExeCopyName(std::string_view entry, std::string_view name) {
    constexpr std::string_view kMark = ".qs-", kEnd = ".tmp";
    if (entry.size() <= name.size() + kMark.size() + kEnd.size() || !entry.starts_with(name) || !entry.ends_with(kEnd))
        return false;
    entry = entry.substr(name.size());
    if (!entry.starts_with(kMark)) return false;
    entry = entry.substr(kMark.size(), entry.size() - kMark.size() - kEnd.size());
    const size_t dash = entry.find('-');
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string_view::npos && digits(entry.substr(0, dash)) && digits(entry.substr(dash + 1));
}

// How old the exe's copy must be to count as a killed writer's: its process
// id is Wine's, which tells nothing here, and a live one renames its copy
// within moments.
constexpr time_t kExeCopyAgeSeconds = 60;

// Removes the temporary files of writers killed between making one and
// renaming it over `name`. Only while the folder lock is held: a live
// writer makes its file under that lock, so none is at work now.
void RemoveLeftovers(const WritersLock& lock, const std::string& name) {
    // A descriptor of its own: the listing must not move the lock's.
    const int fd = ::openat(lock.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent* e = ::readdir(dir.get())) {
        const bool ours = IsTemporaryName(e->d_name, name);
        if (!ours && !IsExeCopyName(e->d_name, name)) continue;
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (ours || ::time(nullptr) - st.st_mtime > kExeCopyAgeSeconds) (void)::unlinkat(fd, e->d_name, 0);
    }
}

// The file a write really changes: the player's own symbolic link is
// followed, so that the rename replaces the file it points to rather than
// the link, by the text the link held when its owner was looked at. A link
// another user made is refused (EPERM): it may point at any file of the
// player's.
bool ResolveTarget(const std::string& path, std::string& target) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        target = path;
        return true;
    }
    if (LinkOfAnother(path)) {
        errno = EPERM;
        return false;
    }
    std::string text(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= text.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    text.resize(static_cast<size_t>(n));
    if (!text.empty() && text.front() != '/') {
        text = FolderPartOf(path) + text;
    }
    // The rest of the way (links inside what the player's link names) is the player's.
    char* real = ::realpath(text.c_str(), nullptr);
    if (!real) return false;
    target = real;
    std::free(real);
    struct stat again;
    if (::lstat(path.c_str(), &again) != 0 || again.st_ino != st.st_ino || again.st_dev != st.st_dev) {
        errno = EAGAIN;
        return false;
    }
    return true;
}

// Rewrites the file where it stands, from the first byte that changes: the
// write that needs no new name in the folder. Not crash-safe as the rename is;
// a write that fails midway puts the old bytes back as far as it can. 0 when
// done, else the errno of what failed.
int WriteInPlace(int folderFd, const std::string& name, const struct stat& read, const std::string& before,
                 const std::string& after) {
    Fd fd(::openat(folderFd, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return errno;
    // Still the file that was read, not one put there since.
    if (st.st_dev != read.st_dev || st.st_ino != read.st_ino) return EAGAIN;
    const auto from = static_cast<size_t>(
        std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin());
    const auto put = [&fd, from](std::string_view bytes) {
        return ::lseek(fd.get(), static_cast<off_t>(from), SEEK_SET) >= 0 && WriteAll(fd.get(), bytes.substr(from)) &&
               ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0;
    };
    if (put(after) && ::fdatasync(fd.get()) == 0) return fd.Close() ? 0 : errno;
    const int error = errno;
    (void)put(before);
    return error;
}

}  // namespace

std::string ReadIniKey(const std::string& path, const std::string& section, const std::string& key,
                       bool* missing) {
    // Neither a FIFO nor a device at that path may hang the launcher's timer.
    struct stat st;
    Fd fd(OpenSmallFileToRead(path, kIniFileLimit, &st));
    if (missing) *missing = fd.get() < 0 && (errno == ENOENT || errno == ENOTDIR);
    if (fd.get() < 0) return {};
    std::string content;
    if (!ReadWhole(fd.get(), st, content)) return {};
    return ini::ReadValue(content, section, key);
}

Os::IniContent ReadIniFile(const std::string& path) {
    Os::IniContent read;
    struct stat st;
    Fd fd(OpenSmallFileToRead(path, kIniFileLimit, &st));
    if (fd.get() < 0) {
        read.missing = errno == ENOENT || errno == ENOTDIR;
        if (!read.missing) read.status = ErrnoStatus(errno);
        return read;
    }
    std::string content;
    if (!ReadWhole(fd.get(), st, content)) {
        read.status = ErrnoStatus(errno ? errno : EIO);
        return read;
    }
    read.sections = ini::ReadAll(content);
    return read;
}

namespace {

// One read-modify-write of an INI file under the writers' lock: `edit` gives
// the new content for the old one. A missing file is made only when `create`.
template <class Edit>
Status EditIniFile(const std::string& path, bool create, Edit edit) {
    std::string target;
    if (path.empty()) return ErrnoStatus(ENOENT);
    if (!ResolveTarget(path, target)) return ErrnoStatus(errno);
    const std::string name(NameOf(target));
    const std::string folder = FolderOf(target);
    if (name.empty() || name == "." || name == "..") return ErrnoStatus(EISDIR);

    WritersLock lock(folder);
    if (!lock.ok()) return ErrnoStatus(errno);
    // Read-only is read-only for root too, as the attribute is on Windows:
    // the owner's write bit decides, and access() covers everyone else.
    struct stat folderStat;
    if (::fstat(lock.fd(), &folderStat) != 0) return ErrnoStatus(errno);
    int folderRefusal = (folderStat.st_mode & S_IWUSR) ? 0 : EACCES;
    if (!folderRefusal && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) folderRefusal = errno;
    const bool folderWritable = folderRefusal == 0;
    if (folderWritable && lock.held()) RemoveLeftovers(lock, name);

    std::string content;
    struct stat fileStat;
    bool exists = false;
    {
        // The name the link check resolved: a link there now was swapped in since.
        Fd fd(OpenSmallFileToRead(name, kIniFileLimit, &fileStat, lock.fd()));
        if (fd.get() >= 0) {
            exists = true;
            if (!(fileStat.st_mode & S_IWUSR)) return ErrnoStatus(EACCES);
            if (::faccessat(lock.fd(), name.c_str(), W_OK, AT_EACCESS) != 0) return ErrnoStatus(errno);
            errno = 0;
            if (!ReadWhole(fd.get(), fileStat, content)) return ErrnoStatus(errno ? errno : EIO);
        } else if (errno != ENOENT) {
            return ErrnoStatus(errno);
        }
    }
    if (!exists && !create) return {};
    // A new file needs a folder that takes one.
    if (!exists && !folderWritable) return ErrnoStatus(folderRefusal);

    const std::string updated = edit(std::string_view(content));
    if (exists && updated == content) return {};

    // A writable file in a folder that takes no new file is changed where it
    // stands, as the Windows profile functions always do.
    if (!folderWritable) {
        const int inPlace = WriteInPlace(lock.fd(), name, fileStat, content, updated);
        return inPlace ? ErrnoStatus(inPlace) : Status{};
    }

    std::string tempPath = folder + "/." + name + ".XXXXXX";
    Fd temp(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (temp.get() < 0) {
        const int refused = errno;
        // The folder refused after all (an ACL, a mount that is read-only for new names).
        if (exists && (refused == EACCES || refused == EPERM) &&
            WriteInPlace(lock.fd(), name, fileStat, content, updated) == 0)
            return {};
        return ErrnoStatus(refused);
    }
    bool ok = true;
    if (exists) {
        // Only root may give it away; others keep theirs, and the write goes on.
        if ((fileStat.st_uid != ::geteuid() || fileStat.st_gid != ::getegid()) &&
            ::fchown(temp.get(), fileStat.st_uid, fileStat.st_gid) != 0) {
        }
        // Never wider than the file it replaces, nor than the player's own
        // files: the new file is the player's, whoever owned the old one.
        ok = ::fchmod(temp.get(), fileStat.st_mode & 0777 & ~UmaskBits()) == 0;
    } else {
        ok = ::fchmod(temp.get(), NewFileMode()) == 0;
    }
    // The data and its size, all the rename needs; fsync(2) is the folder's alone.
    ok = ok && WriteAll(temp.get(), updated) && ::fdatasync(temp.get()) == 0;
    ok = temp.Close() && ok;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return ErrnoStatus(error);
    }
    // The rename itself reaches the disk with the folder. Refused here, the
    // file has changed all the same: the caller must take it as written.
    if (const int error = SyncFolderFd(lock.fd())) return ErrnoStatus(error);
    return {};
}

}  // namespace

Status WriteIniKey(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    // A line break would split the line and change other keys; a NUL would cut it.
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return ErrnoStatus(EINVAL);
    return EditIniFile(path, true, [&](std::string_view content) { return ini::WriteValue(content, section, key, value); });
}

Status RemoveIniKey(const std::string& path, const std::string& section, const std::string& key) {
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key)) return ErrnoStatus(EINVAL);
    return EditIniFile(path, false, [&](std::string_view content) { return ini::RemoveKey(content, section, key); });
}

Os::IniKey FindIniKey(const std::string& path, const std::string& section, const std::string& key) {
    struct stat st;
    Fd fd(OpenSmallFileToRead(path, kIniFileLimit, &st));
    if (fd.get() < 0 && (errno == ENOENT || errno == ENOTDIR)) return Os::IniKey::kNoFile;
    std::string content;
    // A file that can't be read holds no key, as a read finds none.
    if (fd.get() < 0 || !ReadWhole(fd.get(), st, content)) return Os::IniKey::kNoSection;
    switch (ini::FindKey(content, section, key)) {
        case ini::Found::kNoSection: return Os::IniKey::kNoSection;
        case ini::Found::kNoKey: return Os::IniKey::kNoKey;
        case ini::Found::kKey: return Os::IniKey::kThere;
    }
    return Os::IniKey::kNoSection;
}

}  // namespace qs::platform::posix
