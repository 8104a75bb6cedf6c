#include "posix/small_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "posix/paths.h"

namespace qs::platform::posix {
namespace {

// Not waiting on a FIFO's writer, not taking a terminal, not following a link.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool Trusted(uid_t owner) { return owner == geteuid() || owner == 0; }

// Reads of a regular file wait for the disk as they should.
bool WaitingReads(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The text a link holds; nullopt with errno set.
std::optional<std::string> LinkText(int folderFd, const std::string& path) {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlinkat(folderFd, path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

bool SameLink(const struct stat& a, const struct stat& b) {
    return S_ISLNK(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_uid == b.st_uid;
}

// Opens what the player's own link at `path` points to by the text the
// link held when its owner was looked at: whoever swaps the link meanwhile
// changes nothing about what is opened.
int OpenThroughOwnLink(int folderFd, const std::string& path) {
    struct stat link {};
    if (fstatat(folderFd, path.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    // ELOOP from a component of the path, or a loop of links: as the open said.
    if (!S_ISLNK(link.st_mode)) {
        errno = ELOOP;
        return -1;
    }
    if (!Trusted(link.st_uid)) {
        errno = EPERM;
        return -1;
    }
    const std::optional<std::string> text = LinkText(folderFd, path);
    if (!text) return -1;
    std::string target = *text;
    if (!target.empty() && target.front() != '/') {
        target = FolderPartOf(path) + target;
    }
    const int fd = openat(folderFd, target.c_str(), kOpenFlags);
    if (fd < 0) return -1;
    // The link still the one looked at: a link the player replaced meanwhile is
    // read again at the next look, not through a name it no longer holds.
    struct stat again {};
    if (fstatat(folderFd, path.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 || !SameLink(link, again) ||
        LinkText(folderFd, path) != text) {
        close(fd);
        errno = EAGAIN;
        return -1;
    }
    return fd;
}

}  // namespace

bool LinkOfAnother(const std::string& path, uid_t* owner) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    if (owner) *owner = st.st_uid;
    return !Trusted(st.st_uid);
}

int OpenSmallFileToRead(const std::string& path, size_t limit, struct stat* st, int folderFd) {
    int fd = openat(folderFd, path.c_str(), kOpenFlags | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) fd = OpenThroughOwnLink(folderFd, path);
    if (fd < 0) return -1;
    struct stat own {};
    struct stat& seen = st ? *st : own;
    int refused = 0;
    if (fstat(fd, &seen) != 0) refused = errno;
    else if (S_ISDIR(seen.st_mode)) refused = EISDIR;
    else if (!S_ISREG(seen.st_mode)) refused = EINVAL;
    else if (static_cast<unsigned long long>(seen.st_size) > limit) refused = EFBIG;
    if (refused) {
        close(fd);
        errno = refused;
        return -1;
    }
    return fd;
}

int OpenSmallFile(const std::string& path, size_t limit, struct stat* st, int folderFd) {
    const int fd = OpenSmallFileToRead(path, limit, st, folderFd);
    if (fd < 0 || WaitingReads(fd)) return fd;
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
}

bool ReadOpenFile(int fd, size_t expected, size_t limit, std::string& content) {
    content.clear();
    // One byte more than the size: a file that grew is read on to its end.
    content.resize(std::min(expected, limit) + 1);
    size_t size = 0;
    for (;;) {
        if (size == content.size()) {
            if (size > limit) {
                content.clear();
                errno = EFBIG;
                return false;
            }
            content.resize(std::min(content.size() * 2, limit + 1));
        }
        const ssize_t n = read(fd, content.data() + size, content.size() - size);
        if (n < 0 && errno == EINTR) continue;
        // Only a file system that takes the open's O_NONBLOCK for a regular
        // file says so: from then on, its reads wait.
        if (n < 0 && errno == EAGAIN && WaitingReads(fd)) continue;
        if (n < 0) {
            content.clear();
            return false;
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
        // Files of /proc and the like say 0 and hold more: only a real size ends early.
        if (expected > 0 && size == expected) break;
    }
    if (size > limit) {
        content.clear();
        errno = EFBIG;
        return false;
    }
    content.resize(size);
    return true;
}

std::optional<std::string> ReadSmallFile(const std::string& path, size_t limit) {
    struct stat st {};
    const int fd = OpenSmallFileToRead(path, limit, &st);
    if (fd < 0) return std::nullopt;
    std::string content;
    const bool read = ReadOpenFile(fd, static_cast<size_t>(st.st_size), limit, content);
    const int error = errno;
    close(fd);
    if (!read) {
        errno = error;
        return std::nullopt;
    }
    return content;
}

}  // namespace qs::platform::posix
