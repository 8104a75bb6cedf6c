/*
 * Flushes an open folder to disk, starting over whenever a signal interrupts the call.
 */
#include "posix/sync.h"

#include <unistd.h>

#include <cerrno>

namespace qs::platform::posix {

int SyncFolderFd(int fd) {
    int rc;
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    if (rc == 0) return 0;
    const int error = errno;
    // EIO comes back unchanged, while EINVAL becomes 0.
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ? 0 : error;
}

}  // namespace qs::platform::posix
