#include "posix/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "log_text.h"
#include "posix/paths.h"
#include "posix/settings_folder.h"
#include "posix/system_error.h"
#include "posix/xdg_folders.h"

namespace qs::platform::posix {
namespace {

constexpr char kLogFolder[] = "quorvane-shell";
constexpr char kLogName[] = "quorvane-shell.log";

// O_NOFOLLOW: a link planted in place of the log must not send its lines elsewhere.
int OpenLog(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
}

}  // namespace

std::string LogFilePath(const char* stateHome, const char* home) {
    const std::string folder = XdgFolder(stateHome, home ? home : "", ".local/state");
    if (folder.empty()) return {};
    return Joined(Joined(folder, kLogFolder), kLogName);
}

std::string LogFilePath() {
    const std::string home = HomeFolder();
    return LogFilePath(std::getenv("XDG_STATE_HOME"), home.c_str());
}

Status AppendToLog(const std::string& path, const std::string& lines) {
    if (path.empty()) return ErrnoStatus(ENOENT);
    MakeFolderChain(FolderOf(path));
    int fd = OpenLog(path);
    if (fd < 0) return ErrnoStatus(errno);
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size + static_cast<off_t>(lines.size()) > kLogBytes / 2) {
        close(fd);
        // Two launchers rotating at once lose at most the older file's lines.
        if (rename(path.c_str(), OlderLog(path).c_str()) != 0 && errno != ENOENT) return ErrnoStatus(errno);
        fd = OpenLog(path);
        if (fd < 0) return ErrnoStatus(errno);
    }
    const std::string text = WithHomeAsTilde(lines, HomeFolder(), false);
    // One write: lines of two launchers at once don't interleave.
    size_t done = 0;
    int error = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            error = wrote < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(wrote);
    }
    close(fd);
    return error ? ErrnoStatus(error) : Status{};
}

}  // namespace qs::platform::posix
