#include "posix/game_folder_users.h"
#include "posix/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "wine_processes.h"

namespace qs::platform::posix {
namespace {

std::optional<std::string> LinkTarget(const std::string& path) {
    char buffer[4096];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(n));
}

bool Inside(std::string_view path, const std::string& folder) {
    if (folder.empty() || !path.starts_with(folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

std::string Real(const std::string& path) {
    if (path.empty()) return {};
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string found = real;
    std::free(real);
    return found;
}

std::string Comm(const std::string& folder) {
    const int fd = open((folder + "comm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[64];
    ssize_t n;
    do n = read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    close(fd);
    std::string name(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// This process and every one it was started from.
std::set<int> OwnLine(const std::string& proc) {
    std::set<int> line;
    for (int pid = getpid(); pid > 1 && line.insert(pid).second;) {
        const int fd = open(Joined(Joined(proc, std::to_string(pid)), "stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) break;
        char buffer[1024];
        const ssize_t n = read(fd, buffer, sizeof buffer - 1);
        close(fd);
        if (n <= 0) break;
        const std::string_view stat(buffer, static_cast<size_t>(n));
        // "pid (name) state ppid ...": the name may hold anything but ends at the last ")".
        const size_t close = stat.rfind(')');
        if (close == std::string_view::npos || close + 4 >= stat.size()) break;
        pid = std::atoi(std::string(stat.substr(close + 4)).c_str());
    }
    return line;
}

bool HoldsFileInside(const std::string& folder, const std::string& data) {
    std::unique_ptr<DIR, int (*)(DIR*)> fds(opendir((folder + "fd").c_str()), closedir);
    if (!fds) return false;
    while (const dirent* entry = readdir(fds.get())) {
        if (entry->d_name[0] == '.') continue;
        const std::optional<std::string> target = LinkTarget(folder + "fd/" + entry->d_name);
        if (target && Inside(*target, data)) return true;
    }
    return false;
}

}  // namespace

FolderUser FindGameFolderUser(const std::string& gamePath, const std::string& dataPath, const std::string& proc) {
    const std::string game = Real(gamePath), data = Real(dataPath);
    if (game.empty()) return {};
    std::unique_ptr<DIR, int (*)(DIR*)> processes(opendir(proc.c_str()), closedir);
    if (!processes) return {};
    const std::set<int> own = OwnLine(proc);
    const uid_t me = geteuid();
    while (const dirent* entry = readdir(processes.get())) {
        const std::string_view id = entry->d_name;
        if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const int pid = std::atoi(entry->d_name);
        if (own.count(pid)) continue;
        const std::string folder = Joined(proc, entry->d_name) + "/";
        // Another user's processes: theirs to tell, and not readable anyway.
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0 || st.st_uid != me) continue;
        const std::optional<std::string> cwd = LinkTarget(folder + "cwd");
        const bool works = cwd && Inside(*cwd, game);
        if (!works && (data.empty() || !HoldsFileInside(folder, data))) continue;
        std::string name = Comm(folder);
        if (std::find(std::begin(wine::kServices), std::end(wine::kServices), name) != std::end(wine::kServices))
            continue;
        return {pid, std::move(name)};
    }
    return {};
}

}  // namespace qs::platform::posix
