#include "posix/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qs::platform::posix {

std::optional<std::string> ReadSmallFile(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; what is not a
    // regular file is turned away before any read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= maxBytes) {
        std::string read;
        char block[16384];
        for (;;) {
            const ssize_t n = ::read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                text = std::move(read);
                break;
            }
            // A failed read, or a file that grew past the bound while read.
            if (n < 0 || read.size() + static_cast<size_t>(n) > maxBytes) break;
            read.append(block, static_cast<size_t>(n));
        }
    }
    close(fd);
    return text;
}

}  // namespace qs::platform::posix
