#pragma once

// What reaches the disk before a power cut.
namespace qs::platform::posix {

// fsync(2) of an open folder: 0 when done, else its errno. A file system
// that can't sync a folder (EINVAL, as some FUSE mounts and network file
// systems answer, or no such operation) is taken as done, as SQLite does:
// its renames are as lasting as it makes them, and refusing would only stop
// a launch that changed nothing else. An I/O error counts.
int SyncFolderFd(int fd);

}  // namespace qs::platform::posix
