#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

// Every file the launcher reads (INI files, registry files, tool configs)
// is opened here: a FIFO at the name would block open(2) for good and a link
// to /dev/zero would be read for ever, so only a regular file is read, and
// only up to a bound.
namespace qs::platform::posix {

// Bounds far above any real file of its kind, small enough to read at once.
inline constexpr size_t kIniFileLimit = size_t{16} << 20;
inline constexpr size_t kConfigFileLimit = size_t{4} << 20;
inline constexpr size_t kRegistryFileLimit = size_t{512} << 20;

// Whether a link at `path`, if one stands there, may be followed: no when
// another user made it (a member of a shared folder's group pointing it at
// the player's own file), yes for the player's own and for anything that is
// no link. Root follows only root's links. `owner` gets the link's owner.
bool LinkOfAnother(const std::string& path, uid_t* owner = nullptr);

// A descriptor for reading the file at `path` (relative to `folderFd` when
// that is not AT_FDCWD): opened without waiting on a FIFO or taking a
// terminal, blocking reads again once open, and only for a regular file no
// larger than `limit`; `st` gets its fstat. A link another user made is not
// followed, with no window for it to be swapped in between the look and
// the open. -1 with errno otherwise: the open's own, EISDIR for a folder,
// EINVAL for anything else that is no regular file, EFBIG past the bound,
// EPERM for another user's link.
int OpenSmallFile(const std::string& path, size_t limit, struct stat* st = nullptr, int folderFd = AT_FDCWD);
// The same, its O_NONBLOCK kept, for a file read only through ReadOpenFile,
// which waits where that matters: two system calls fewer, ten times a
// second for the settings file.
int OpenSmallFileToRead(const std::string& path, size_t limit, struct stat* st = nullptr, int folderFd = AT_FDCWD);

// Reads the open file to its end, at most `limit` bytes (EFBIG past that);
// `expected` is the size fstat gave, so that a file that keeps its size costs
// one read(2). False with errno set on a failed read.
bool ReadOpenFile(int fd, size_t expected, size_t limit, std::string& content);

// The whole file, or nullopt with errno set as OpenSmallFile and ReadOpenFile give it.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t limit = kConfigFileLimit);

}  // namespace qs::platform::posix
