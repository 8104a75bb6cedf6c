// Finds a running edition by looking at every process in /proc: the file the
// kernel runs, and the words of its command line. For a Windows program run
// through Wine those are the only trace of the program's own file, and while
// Wine starts it they belong to the loader, the `wine` script or `wine start`,
// with the program's path as any of their words; any word naming an edition's
// file counts, so no spelling of a starting Wine slips through.
#include "posix/running_programs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>

#include "posix/wine_names.h"
#include "posix/wine_prefix.h"

namespace qs::platform::posix {
namespace {

// Far beyond what starts a game; a longer command line is looked at this far.
constexpr size_t kCommandBytes = size_t{256} << 10;
// Far beyond any real environment; only WINEPREFIX and HOME are wanted.
constexpr size_t kEnvironmentBytes = size_t{1} << 20;

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

std::string_view FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

std::string_view NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// One entry of the list as it lies on disk.
struct Program {
    size_t index;
    FileId file;
    std::string name;
};

std::vector<Program> FindOnDisk(const std::vector<std::string>& programs) {
    std::vector<Program> found;
    for (size_t i = 0; i < programs.size(); ++i) {
        // A program that isn't there runs nowhere: its file is what a process is known by.
        const auto file = IdOf(programs[i]);
        if (!file) continue;
        found.push_back({i, *file, std::string(NameOf(programs[i]))});
    }
    return found;
}

// Up to `limit` bytes of a /proc file; nullopt when it can't be read (the
// process has ended, or belongs to someone else).
std::optional<std::string> ReadProcFile(const std::string& path, size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char block[4096];
    while (text.size() < limit) {
        const ssize_t n = read(fd, block, std::min(sizeof block, limit - text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(block, static_cast<size_t>(n));
    }
    close(fd);
    return text;
}

// One process, read no further than its checks need.
class Process {
public:
    Process(const std::vector<Program>& programs, std::string folder)
        : programs_(programs), folder_(std::move(folder)) {}

    // The index of the program this process was started from, if any.
    std::optional<size_t> Match() {
        // Started natively: the kernel runs the program's own file.
        if (const auto exe = IdOf(folder_ + "exe"))
            if (auto index = MatchFile(*exe)) return index;

        const auto command = ReadProcFile(folder_ + "cmdline", kCommandBytes);
        if (!command) return std::nullopt;
        const std::string_view text = *command;
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\0', start), text.size());
            // Wine pads the name it gives a process with blanks.
            std::string_view word = text.substr(start, end - start);
            while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
            start = end + 1;
            // Only a word ending in an edition's file name is worth a look on disk.
            if (!NamesProgram(word)) continue;
            if (auto index = MatchPath(std::string(word))) return index;
        }
        return std::nullopt;
    }

private:
    std::optional<size_t> MatchFile(const FileId& file) const {
        for (const Program& program : programs_)
            if (program.file == file) return program.index;
        return std::nullopt;
    }

    std::optional<size_t> MatchPath(std::string path) {
        if (path.empty()) return std::nullopt;
        if (path.starts_with("\\??\\") || path.starts_with("\\\\?\\")) path.erase(0, 4);
        if (IsDrivePath(path)) {
            // A Windows path names a file through the drives of the process's own prefix.
            const std::string& prefix = WinePrefix();
            if (prefix.empty()) return std::nullopt;
            path = WindowsPathToUnix(prefix, path);
            if (path.empty()) return std::nullopt;
        } else if (path.front() != '/') {
            if (path.front() == '\\') return std::nullopt;  // another drive's root or a network share
            // Relative to where the process was started; Wine takes either separator.
            path = folder_ + "cwd/" + SlashSeparated(std::move(path));
        }
        if (const auto file = IdOf(path)) return MatchFile(*file);
        if (errno != ENOENT) return std::nullopt;
        // Wine finds a program's file whatever the case it is spelt in: the one
        // entry of its folder that Wine takes for the name, by what is on disk.
        const std::string folder(FolderOf(path));
        const std::vector<std::string> entries = EntriesMatching(folder, NameOf(path));
        if (entries.size() != 1) return std::nullopt;  // none, or several and none spelt as given
        if (const auto file = IdOf(Joined(folder, entries.front()))) return MatchFile(*file);
        return std::nullopt;
    }

    // Whether the last name of the word (after a separator of either form, or
    // the word alone) is a program's, as Wine finds a program. Nothing before
    // it is looked at: a browser's command line holds thousands of words.
    bool NamesProgram(std::string_view word) const {
        const std::string_view name = word.substr(word.find_last_of("/\\") + 1);
        for (const Program& program : programs_)
            if (SameNameToWine(name, program.name)) return true;
        return false;
    }

    // The prefix Wine used for this process: found from its environment, the
    // way Wine itself finds it; "" when the environment can't be read.
    const std::string& WinePrefix() {
        if (prefix_) return *prefix_;
        prefix_.emplace();
        const auto environment = ReadProcFile(folder_ + "environ", kEnvironmentBytes);
        struct stat owner {};
        if (!environment || stat(folder_.c_str(), &owner) != 0) return *prefix_;
        std::optional<std::string> winePrefix, home;
        const std::string_view text = *environment;
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\0', start), text.size());
            const std::string_view entry = text.substr(start, end - start);
            if (entry.starts_with("WINEPREFIX=") && !winePrefix) winePrefix = entry.substr(11);
            else if (entry.starts_with("HOME=") && !home) home = entry.substr(5);
            start = end + 1;
        }
        *prefix_ = WinePrefixOf(winePrefix ? winePrefix->c_str() : nullptr, home ? home->c_str() : nullptr,
                                owner.st_uid);
        return *prefix_;
    }

    const std::vector<Program>& programs_;
    const std::string folder_;  // "/proc/<pid>/"
    std::optional<std::string> prefix_;
};

bool IsNumber(const char* name) {
    if (!*name) return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9') return false;
    return true;
}

}  // namespace

namespace {

std::optional<size_t> LookOnce(const std::vector<Program>& onDisk) {
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc) return std::nullopt;
    while (const dirent* entry = readdir(proc.get())) {
        if (!IsNumber(entry->d_name)) continue;
        if (const auto index = Process(onDisk, std::string("/proc/") + entry->d_name + "/").Match()) return index;
    }
    return std::nullopt;
}

}  // namespace

std::string FindRunningProgram(const std::vector<std::string>& programs) {
    const std::vector<Program> onDisk = FindOnDisk(programs);
    if (onDisk.empty()) return {};
    auto index = LookOnce(onDisk);
    // A Wine start execs a few times (the wine script, its loader), and a
    // process between two programs shows no command line for a moment: a
    // second look, a little later, sees it.
    if (!index) {
        usleep(30 * 1000);
        index = LookOnce(onDisk);
    }
    return index ? programs[*index] : std::string();
}

}  // namespace qs::platform::posix
