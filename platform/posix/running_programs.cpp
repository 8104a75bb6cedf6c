// Finds a running edition by looking at every process in /proc: the file the
// kernel runs, and the words of its command line. For a Windows program run
// through Wine those are the only trace of the program's own file, and while
// Wine starts it they belong to the loader, the `wine` script or `wine start`,
// with the program's path as any of their words; any word naming an edition's
// file counts, so no spelling of a starting Wine slips through.
//
// Wine's `start` (desktop shortcuts, `wine start /Unix ...`, a .lnk) loses the
// program's path from its command line for a moment before the program's own
// process shows: a young Wine process of the game's prefix that starts
// something it does not name counts too (see README, "Running editions").
#include "posix/running_programs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "os.h"
#include "text.h"
#include "wine_processes.h"
#include "posix/paths.h"
#include "posix/small_file.h"
#include "posix/wine_names.h"
#include "posix/wine_prefix.h"

namespace qs::platform::posix {
namespace {

// Far beyond what starts a game; a longer command line is looked at this far.
constexpr size_t kCommandBytes = size_t{256} << 10;
// Far beyond any real environment; only WINEPREFIX and HOME are wanted.
constexpr size_t kEnvironmentBytes = size_t{1} << 20;
// How long a start under way is watched for the program it starts.
constexpr int kTellingMs = 1000;
// A shortcut names its target within its first few kilobytes.
constexpr size_t kShortcutBytes = size_t{64} << 10;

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

// An ending of a file name, as Wine finds it.
bool EndsAsWine(std::string_view name, std::string_view end) {
    return name.size() >= end.size() && SameNameToWine(name.substr(name.size() - end.size()), end);
}

// The last name of a word, after a separator of either form.
std::string_view LastName(std::string_view word) { return word.substr(word.find_last_of("/\\") + 1); }

// Wine's loader and the scripts that run it, by the names Linux systems give them.
bool IsWineLoader(std::string_view word) {
    const std::string_view name = NameOf(word);
    for (const std::string_view loader : wine::kLoaders)
        if (name == loader) return true;
    return false;
}

bool IsShell(std::string_view word) {
    const std::string_view name = NameOf(word);
    for (const std::string_view shell : wine::kShells)
        if (name == shell) return true;
    return false;
}

// A word naming a file Windows runs or opens as a program.
bool NamesProgramFile(std::string_view word) {
    for (const std::string_view ending : wine::kProgramEndings)
        if (EndsAsWine(word, ending)) return true;
    return false;
}

bool NamesShortcut(std::string_view word) { return EndsAsWine(word, wine::kShortcutEnding); }

bool IsStart(std::string_view word) {
    const std::string_view name = LastName(word);
    return SameNameToWine(name, wine::kStart) || SameNameToWine(name, wine::kStartBare);
}

// Whether `text` holds `name`, in ASCII letters of either case, as 8-bit text
// or as UTF-16 (little-endian): the two ways a shortcut spells its target.
bool HoldsName(std::string_view text, std::string_view name) {
    if (name.empty()) return false;
    for (const size_t step : {size_t{1}, size_t{2}}) {
        const size_t span = name.size() * step;
        for (size_t at = 0; at + span <= text.size(); ++at) {
            size_t i = 0;
            for (; i < name.size(); ++i) {
                const char c = text[at + i * step];
                if (AsciiLower(c) != AsciiLower(name[i])) break;
                if (step == 2 && text[at + i * step + 1] != '\0') break;
            }
            if (i == name.size()) return true;
        }
    }
    return false;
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

// The start of a shortcut on disk, up to kShortcutBytes; nullopt for no
// regular file (a FIFO there would block the look for good).
std::optional<std::string> ReadShortcut(const std::string& path) {
    const int fd = OpenSmallFile(path, std::numeric_limits<size_t>::max());
    if (fd < 0) return std::nullopt;
    std::string text(kShortcutBytes, '\0');
    ssize_t n;
    do n = pread(fd, text.data(), text.size(), 0);
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n < 0) return std::nullopt;
    text.resize(static_cast<size_t>(n));
    return text;
}

// Where a start of the game under way may come from, and the clock its age is told by.
struct StartingScope {
    std::optional<FileId> prefix;  // the game's Wine prefix
    double uptime = 0;              // seconds since boot, now
    long ticks = 100;               // clock ticks a second, as /proc counts a process's start
};

// What a process tells about an edition.
struct Seen {
    std::optional<size_t> index;  // the edition it runs or starts
    bool starting = false;        // a start of the game under way, its program not told
};
constexpr Seen kUntold{std::nullopt, true};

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

        for (const std::string_view word : Words()) {
            // Only a word ending in an edition's file name is worth a look on disk.
            if (!NamesProgram(word)) continue;
            if (auto index = MatchPath(std::string(word))) return index;
        }
        return std::nullopt;
    }

    // Whether this is Wine starting a program of the game's prefix, young
    // enough to count, and which edition, when it tells: the loader before
    // it names a Windows program, `start` (which loses the program's path
    // from its command line for a moment), or a shortcut of the game.
    Seen Starting(const StartingScope& scope) {
        const std::vector<std::string_view>& words = Words();
        size_t first = 0;
        bool wine = IsWineLoader(ExeName());
        // The `wine` script under its shell ("/bin/sh -e /usr/bin/wine ..."), then the loader.
        while (first < words.size() && (IsShell(words[first]) || IsWineLoader(words[first]) ||
                                         (first > 0 && words[first].starts_with("-")))) {
            wine = wine || IsWineLoader(words[first]);
            ++first;
        }
        if (!wine) return {};
        if (first < words.size() && !IsStart(words[first]) && !NamesShortcut(words[first]))
            return {};  // a Windows program of its own: it tells what it is
        if (!Young(scope) || !OfPrefix(scope)) return {};
        if (first == words.size()) return kUntold;  // the loader, no program yet
        // `start` or a shortcut: the first program file it names is what it starts.
        for (size_t i = first; i < words.size(); ++i) {
            if (!NamesProgramFile(words[i]) || (i == first && IsStart(words[i]))) continue;
            if (!NamesShortcut(words[i])) return {};  // another program; an edition is found by Match
            return ShortcutTarget(words[i]);
        }
        return kUntold;
    }

private:
    // The words of the command line, blanks Wine pads them with taken off.
    const std::vector<std::string_view>& Words() {
        if (words_) return *words_;
        words_.emplace();
        command_ = ReadProcFile(folder_ + "cmdline", kCommandBytes).value_or("");
        const std::string_view text = command_;
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\0', start), text.size());
            std::string_view word = text.substr(start, end - start);
            while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
            start = end + 1;
            if (!word.empty()) words_->push_back(word);
        }
        return *words_;
    }

    std::string ExeName() const {
        char target[4096];
        const ssize_t n = readlink((folder_ + "exe").c_str(), target, sizeof target);
        return n > 0 ? std::string(NameOf(std::string_view(target, static_cast<size_t>(n)))) : std::string();
    }

    // Started less than kStartingSeconds ago, by the process's start time
    // (field 22 of its stat, after the name in parentheses).
    bool Young(const StartingScope& scope) const {
        const auto stat = ReadProcFile(folder_ + "stat", 4096);
        if (!stat) return false;
        const size_t close = stat->rfind(')');
        if (close == std::string::npos) return false;
        const char* field = stat->c_str() + close + 1;
        for (int skipped = 0; skipped < 19 && *field; ++skipped) {
            while (*field == ' ') ++field;
            while (*field && *field != ' ') ++field;
        }
        char* end = nullptr;
        const unsigned long long started = std::strtoull(field, &end, 10);
        if (end == field) return false;
        const double age = scope.uptime - static_cast<double>(started) / static_cast<double>(scope.ticks);
        return age < platform::kStartingSeconds;
    }

    bool OfPrefix(const StartingScope& scope) {
        if (!scope.prefix || WinePrefix().empty()) return false;
        return IdOf(WinePrefix()) == scope.prefix;
    }

    // The edition a shortcut leads to, by its target's file name; a shortcut
    // that can't be read counts as the game's, for the short time a start does.
    Seen ShortcutTarget(std::string_view word) {
        const std::optional<std::string> path = FileOnDisk(std::string(word));
        const std::optional<std::string> text = path ? ReadShortcut(*path) : std::nullopt;
        if (!text) return kUntold;
        for (const Program& program : programs_)
            if (HoldsName(*text, program.name)) return {.index = program.index};
        return {};
    }

    std::optional<size_t> MatchFile(const FileId& file) const {
        for (const Program& program : programs_)
            if (program.file == file) return program.index;
        return std::nullopt;
    }

    std::optional<size_t> MatchPath(const std::string& word) {
        const std::optional<std::string> path = FileOnDisk(word);
        if (!path) return std::nullopt;
        if (const auto file = IdOf(*path)) return MatchFile(*file);
        return std::nullopt;
    }

    // The Linux path of the file a word of the command line names, as Wine
    // finds it; nullopt when there is none to be told.
    std::optional<std::string> FileOnDisk(std::string path) {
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
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) return path;
        if (errno != ENOENT) return std::nullopt;
        // Wine finds a program's file whatever the case it is spelt in: the one
        // entry of its folder that Wine takes for the name, by what is on disk.
        const std::string folder(FolderOf(path));
        const std::vector<std::string> entries = EntriesMatching(folder, NameOf(path));
        if (entries.size() != 1) return std::nullopt;  // none, or several and none spelt as given
        return Joined(folder, entries.front());
    }

    // Whether the last name of the word (after a separator of either form, or
    // the word alone) is a program's, as Wine finds a program. Nothing before
    // it is looked at: a browser's command line holds thousands of words.
    bool NamesProgram(std::string_view word) const {
        const std::string_view name = LastName(word);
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
    std::string command_;
    std::optional<std::vector<std::string_view>> words_;
};

bool IsNumber(const char* name) {
    if (!*name) return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9') return false;
    return true;
}

}  // namespace

namespace {

// The prefix a Wine start of the game runs in: the one holding the game,
// else the one the launcher itself would start it in.
std::optional<FileId> GamePrefix(const std::vector<std::string>& programs, const std::vector<Program>& onDisk) {
    std::string prefix = WinePrefixHolding(programs[onDisk.front().index]);
    if (prefix.empty()) prefix = DefaultWinePrefix();
    return IdOf(prefix);
}

double Uptime(const std::string& proc) {
    const auto text = ReadProcFile(proc + "/uptime", 256);
    return text ? std::strtod(text->c_str(), nullptr) : 0;
}

// One look at every process: an edition running wins over a start under way.
Seen LookOnce(const std::vector<Program>& onDisk, const std::string& proc, const StartingScope& scope) {
    std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(proc.c_str()), closedir);
    if (!folder) return {};
    Seen starting;
    while (const dirent* entry = readdir(folder.get())) {
        if (!IsNumber(entry->d_name)) continue;
        Process process(onDisk, proc + "/" + entry->d_name + "/");
        if (const auto index = process.Match()) return {.index = index};
        if (starting.index) continue;  // only an edition running is looked for now
        const Seen seen = process.Starting(scope);
        if (seen.index) starting = seen;
        starting.starting = starting.starting || seen.starting;
    }
    return starting;
}

}  // namespace

std::string FindRunningProgram(const std::vector<std::string>& programs, const std::string& proc) {
    const std::vector<Program> onDisk = FindOnDisk(programs);
    if (onDisk.empty()) return {};
    StartingScope scope{.prefix = GamePrefix(programs, onDisk), .uptime = 0, .ticks = sysconf(_SC_CLK_TCK)};
    if (scope.ticks <= 0) scope.ticks = 100;
    const auto look = [&] {
        scope.uptime = Uptime(proc);
        return LookOnce(onDisk, proc, scope);
    };
    // A Wine start execs a few times (the wine script, its loader) and hands
    // over from process to process (`start`, then the program): a process
    // between two programs, or one caught ending as the next is made, shows
    // nothing for a moment. No look that finds nothing is taken alone: a
    // second look, a little later, sees what comes next.
    const auto lookAgainOnNothing = [&] {
        Seen seen = look();
        if (!seen.index && !seen.starting) {
            usleep(30 * 1000);
            seen = look();
        }
        return seen;
    };
    Seen seen = lookAgainOnNothing();
    // A start that does not tell its program yet soon does, or its program's
    // own process shows: looked for a little longer, so the player is told
    // which edition it is. Bounded: past that, a start under way it stays.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTellingMs);
    while (!seen.index && seen.starting && std::chrono::steady_clock::now() < until) {
        usleep(50 * 1000);
        seen = lookAgainOnNothing();
    }
    if (seen.index) return programs[*seen.index];
    return seen.starting ? std::string(platform::kStartingProgram) : std::string();
}

}  // namespace qs::platform::posix
