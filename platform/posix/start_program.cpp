// Starts a game the way a desktop launches a program: in its own session, with
// no terminal or pipe of the launcher's, outliving the launcher and never left
// behind as its zombie.
#include "posix/start_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "posix/game_manager_prefixes.h"
#include "posix/paths.h"
#include "posix/prefix_wine.h"
#include "posix/system_error.h"
#include "posix/wine_prefix.h"
#include "text.h"

extern char** environ;

namespace qs::platform::posix {
namespace {

// A Windows program (its file starts with "MZ") needs Wine to run.
bool IsWindowsExecutable(const std::string& path) {
    // O_NONBLOCK: a FIFO in the game folder must not hang the launcher.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    char magic[2] = {};
    const bool mz = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read(fd, magic, 2) == 2 &&
                    magic[0] == 'M' && magic[1] == 'Z';
    close(fd);
    return mz;
}

// A script its "#!" line names the interpreter of: the one kind of file the
// launcher runs itself (the demo's stand-ins). Anything else that is no
// Windows program is damaged or no program: the kernel must not run it.
bool IsScript(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    char magic[2] = {};
    const bool script = read(fd, magic, 2) == 2 && magic[0] == '#' && magic[1] == '!';
    close(fd);
    return script;
}

// A regular file this user may run.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The path as seen from the launcher's working folder, before the game's is set.
std::string Absolute(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return {};
    return Joined(here, path);
}

// The program a shell would run for `name`, searching PATH; "" when none.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders;
    if (path) {
        folders = path;
    } else {
        folders.resize(confstr(_CS_PATH, nullptr, 0));
        if (!folders.empty()) confstr(_CS_PATH, folders.data(), folders.size());
        folders.resize(folders.find('\0') == std::string::npos ? folders.size() : folders.find('\0'));
    }
    size_t start = 0;
    for (;;) {
        const size_t stop = std::min(folders.find(':', start), folders.size());
        std::string folder = folders.substr(start, stop - start);
        if (folder.empty()) folder = ".";  // an empty entry is the current folder
        const std::string candidate = Joined(folder, name);
        // A "." entry means here, not the game folder the program starts in.
        if (IsExecutableFile(candidate)) return Absolute(candidate);
        if (stop >= folders.size()) return {};
        start = stop + 1;
    }
}

// The Wine the settings name, for a desktop shortcut that sets no environment.
std::string& SettingsWine() {
    static std::string wine;
    return wine;
}

// The Wine a name stands for, as Wine's helper scripts take $WINE: a path,
// or a name looked up on PATH; "" when it names no program to run.
std::string WineNamed(const std::string& name) {
    if (name.empty()) return {};
    const std::string found = name.find('/') == std::string::npos ? FindOnPath(name) : Absolute(name);
    return !found.empty() && IsExecutableFile(found) ? found : std::string();
}

// The Wine the player chose, in the environment or the settings; "" for none.
std::string ChosenWine() {
    const char* env = std::getenv("WINE");
    if (env && *env) return WineNamed(env);
    return WineNamed(SettingsWine());
}

// The prefix a Windows program starts in: the one holding its working
// folder, else the one holding the program; "" for none (Wine's default).
std::string StartPrefix(const std::string& file, const std::string& workFolder) {
    std::string prefix = WinePrefixHolding(workFolder);
    if (prefix.empty()) prefix = WinePrefixHolding(file);
    return prefix;
}

// The Wine for a Windows program at its full path.
WineHost::WineUse WineUseFor(const std::string& file, const std::string& workFolder) {
    using From = WineHost::WineUse::From;
    WineHost::WineUse use;
    if (!IsWindowsExecutable(file)) return use;
    use.prefix = StartPrefix(file, workFolder);
    const auto chosen = [&use](From from, const std::string& named) {
        use.from = from;
        use.named = named;
        use.wine = WineNamed(named);
        if (use.wine.empty() && named.find('/') != std::string::npos) use.wine = Absolute(named);
        use.there = IsExecutableFile(use.wine);
        return use;
    };
    // Players keep Wine builds of their own: $WINE wins, then the setting.
    if (const char* env = std::getenv("WINE"); env && *env) return chosen(From::kEnvironment, env);
    if (!SettingsWine().empty()) return chosen(From::kSettings, SettingsWine());
    // The tool that made the prefix runs it with a Wine of its own: another
    // would upgrade the prefix. Heroic's Proton is no Wine to start it with.
    const RecordedWine record = RecordedWineOf(use.prefix, ToolPlacesFromEnvironment());
    if (!record.wine.empty() && !record.proton) {
        use.from = From::kPrefixTool;
        use.tool = record.tool;
        use.named = record.name.empty() ? record.wine : record.name;
        use.wine = record.wine;
        use.there = record.there;
    } else {
        use.from = From::kSystem;
        use.named = "wine";
        use.wine = FindOnPath("wine");
        use.there = !use.wine.empty();
    }
    return use;
}

// The environment with WINEPREFIX set to `prefix`, as "NAME=value" strings.
std::vector<std::string> EnvironmentWithPrefix(const std::string& prefix) {
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!std::string_view(*entry).starts_with("WINEPREFIX=")) env.emplace_back(*entry);
    }
    env.push_back("WINEPREFIX=" + prefix);
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// What the two forked processes tell the launcher through the report pipe;
// one write each, so whole even when both write.
struct Report {
    enum Kind : int { kProcess = 1, kFailed = 2, kEnded = 3 };
    int kind;
    int value;  // the game's process id, the errno of the failed step, or the code it ended with
};

// How long a started program is watched for ending at once with an error:
// Wine that can't load a Windows program (no valid image, a runner that is
// no Wine) gives up within 1.0 to 1.4 s on a busy 2-core machine, cold or
// warm; 2 s leaves room. A program that shows under its own name (Wine has
// loaded it, or the kernel has run it) is no longer watched: the launcher
// waits longer only for a start that is neither running nor failed yet.
constexpr int kEarlyEndMs = 2000;
// What a start prints on its standard error while it is watched is kept in
// memory up to this much; only its end is told.
constexpr off_t kPrintedCap = 256 * 1024;
constexpr size_t kPrintedTold = 2048;

// The kept output takes no more: the program's later writes to its standard
// error fail (as to a full disk) instead of filling memory for as long as
// the game runs. `drop`: what was kept goes too. Async-signal-safe.
void StopTaking(int printedFd, bool drop) {
    if (drop) (void)!ftruncate(printedFd, 0);
    (void)fcntl(printedFd, F_ADD_SEALS, F_SEAL_GROW);
}

// The end of the kept output, from the start of a line.
std::string PrintedEnd(int printedFd) {
    struct stat st {};
    if (fstat(printedFd, &st) != 0 || st.st_size <= 0) return {};
    const auto told = static_cast<off_t>(kPrintedTold);
    const off_t from = st.st_size > told ? st.st_size - told : 0;
    std::string text(static_cast<size_t>(st.st_size - from), '\0');
    const ssize_t got = pread(printedFd, text.data(), text.size(), from);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (from > 0) {
        const size_t line = text.find('\n');
        text.erase(0, line == std::string::npos ? 0 : line + 1);
    }
    return text;
}

// The kernel keeps this much of a process's name (TASK_COMM_LEN less its NUL).
constexpr size_t kCommandNameBytes = 15;

void Tell(int reportFd, Report::Kind kind, int value) {
    const Report report{kind, value};
    ssize_t ignored = write(reportFd, &report, sizeof report);
    (void)ignored;
}

[[noreturn]] void Fail(int reportFd, int error) {
    Tell(reportFd, Report::kFailed, error);
    _exit(127);
}

// The kernel closes the report pipe before the new program's command line is
// in place: until then the process shows none, and a second launcher looking
// for a running edition would miss it. Waited for, briefly.
void AwaitCommandLine(pid_t process) {
    const std::string path = "/proc/" + std::to_string(process) + "/cmdline";
    for (int waited = 0; waited < 1000; ++waited) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;  // gone already, or no /proc to look in
        char first = 0;
        const ssize_t got = read(fd, &first, 1);
        close(fd);
        if (got != 0) return;
        usleep(1000);
    }
}

// Whether the process bears the name `name` (its first 15 bytes, in either
// letter case), as Wine names a process once it has loaded its program.
// Async-signal-safe: runs in the forked middle process.
bool BearsName(const char* commPath, const char* name, size_t length) {
    const int fd = open(commPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char comm[32];
    const ssize_t got = read(fd, comm, sizeof comm);
    close(fd);
    if (got <= 0) return false;
    size_t size = static_cast<size_t>(got);
    if (comm[size - 1] == '\n') --size;
    if (size != length) return false;
    for (size_t i = 0; i < size; ++i) {
        if (AsciiLower(comm[i]) != AsciiLower(name[i])) return false;
    }
    return true;
}

// "/proc/<process>/comm" in `buffer` (64 bytes), written without allocating.
const char* ProcCommPath(char* buffer, pid_t process) {
    char digits[24];
    size_t count = 0;
    for (auto n = static_cast<unsigned long>(process); count == 0 || n > 0; n /= 10)
        digits[count++] = static_cast<char>('0' + n % 10);
    char* out = buffer;
    for (const char* part = "/proc/"; *part;) *out++ = *part++;
    while (count > 0) *out++ = digits[--count];
    for (const char* part = "/comm"; *part;) *out++ = *part++;
    *out = '\0';
    return buffer;
}

// Runs in the middle process: watches the program for up to kEarlyEndMs and
// reports an end with an error code in that time (the exit code, or 128 and
// the signal's number). Async-signal-safe.
void WatchEarlyEnd(pid_t process, int reportFd, const char* commPath, const char* name, size_t length,
                   int printedFd) {
    constexpr int kStepMs = 10;
    for (int waited = 0; waited <= kEarlyEndMs; waited += kStepMs) {
        if (printedFd >= 0) {
            struct stat st {};
            if (fstat(printedFd, &st) == 0 && st.st_size > kPrintedCap) StopTaking(printedFd, false);
        }
        int status = 0;
        const pid_t ended = waitpid(process, &status, WNOHANG);
        if (ended == process) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) Tell(reportFd, Report::kEnded, WEXITSTATUS(status));
            if (WIFSIGNALED(status)) Tell(reportFd, Report::kEnded, 128 + WTERMSIG(status));
            return;
        }
        if (ended < 0 && errno != EINTR) return;
        if (BearsName(commPath, name, length)) return;
        const timespec step{0, kStepMs * 1000000L};
        nanosleep(&step, nullptr);
    }
}

// Runs in the grandchild, between fork and exec: only async-signal-safe calls,
// since the launcher may have other threads (the window toolkit's).
[[noreturn]] void BecomeProgram(const char* file, char* const* argv, char* const* envp, const char* folder,
                                int reportFd, int maxFd, int printedFd) {
    // A fresh program gets default signal handling and an empty signal mask.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    // Keep the report pipe clear of the standard streams about to be replaced.
    if (reportFd <= STDERR_FILENO) {
        const int moved = fcntl(reportFd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (moved < 0) _exit(127);
        reportFd = moved;
    }
    if (*folder && chdir(folder) != 0) Fail(reportFd, errno);
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) Fail(reportFd, errno);
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        const int to = stream == STDERR_FILENO && printedFd >= 0 ? printedFd : null;
        if (to != stream && dup2(to, stream) < 0) Fail(reportFd, errno);
    }
    if (null > STDERR_FILENO) close(null);
    // Nothing else of the launcher's reaches the game. Marked close-on-exec
    // rather than closed, so the report pipe stays usable until the exec.
    if (close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = STDERR_FILENO + 1; fd < maxFd; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    execve(file, argv, envp);
    Fail(reportFd, errno);
}

int OpenFileLimit() {
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65536;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
}

}  // namespace

void ChooseWine(const std::string& wine) { SettingsWine() = wine; }

WineHost::WineUse WineFor(const std::string& program, const std::string& workFolder) {
    return WineUseFor(Absolute(program), workFolder);
}

std::string MissingRunner(const std::string& program) {
    const WineHost::WineUse use = WineFor(program);
    return use.from == WineHost::WineUse::From::kNone || use.there ? std::string() : use.named;
}

std::string ProtonPrefixWithoutWine(const std::string& program) {
    const std::string file = Absolute(program);
    if (!IsWindowsExecutable(file) || !ChosenWine().empty()) return {};
    const std::string prefix = WinePrefixHolding(file);
    if (IsProtonPrefix(prefix)) return prefix;
    // Heroic runs a Proton prefix of its own.
    return RecordedWineOf(prefix, ToolPlacesFromEnvironment()).proton ? prefix : std::string();
}

namespace {

// StartDetached's work: true once started; otherwise `failure` the errno that
// stopped it, or 0 and `ended` the exit code it ended with at once.
bool Start(const std::string& program, const std::string& workFolder, int& failure, int& ended,
           std::string* printedText, const std::function<void()>& whileWaiting) {
    failure = ENOENT;
    ended = 0;
    if (program.empty()) return false;
    // Run what the path names from here, not from the working folder set below.
    const std::string file = Absolute(program);
    if (file.empty()) return false;  // failure says ENOENT

    std::vector<std::string> args;
    std::vector<std::string> env;
    bool ownEnvironment = false;
    const bool windows = IsWindowsExecutable(file);
    if (windows) {
        const WineHost::WineUse wine = WineUseFor(file, workFolder);
        if (!wine.there) return (failure = ENOENT), false;
        args = {wine.wine, file};
        const std::string& prefix = wine.prefix;
        if (!prefix.empty()) {
            env = EnvironmentWithPrefix(prefix);
            ownEnvironment = true;
        }
    } else {
        struct stat st {};
        if (stat(file.c_str(), &st) != 0) return (failure = errno), false;
        // The kernel's own reasons for a folder or a file without the run bit stay.
        if (S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0 && !IsScript(file))
            return (failure = ENOEXEC), false;
        args = {file};
    }
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp;
    if (ownEnvironment) envp = Pointers(env);
    char* const* environment = ownEnvironment ? envp.data() : environ;
    const int maxFd = OpenFileLimit();
    // The name the started process bears once its program runs: the file's,
    // as the kernel keeps it.
    const std::string name = std::string(NameOf(file)).substr(0, kCommandNameBytes);
    char commBuffer[64] = {};  // "/proc/<id>/comm", written in the middle process without allocating

    // What the start prints on its standard error, told when it ends at once:
    // in memory, which no other user can read. Without it, /dev/null as before.
    // Only Wine's: a program of the system's own keeps /dev/null.
    const int printed = windows ? memfd_create("quorvane-shell-start", MFD_CLOEXEC | MFD_ALLOW_SEALING) : -1;
    struct PrintedGuard {
        int fd;
        ~PrintedGuard() {
            if (fd < 0) return;
            StopTaking(fd, true);
            close(fd);
        }
    } printedGuard{printed};

    // The grandchild reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec), which the launcher reads as the start.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return (failure = errno), false;

    const pid_t child = fork();
    if (child < 0) {
        failure = errno;
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();  // the game's own session: no terminal, no signals meant for the launcher
        const pid_t grandchild = fork();
        if (grandchild < 0) Fail(report[1], errno);
        // The middle process ends at once, so the game is adopted by init (or
        // the session's reaper) and the launcher has nothing to wait for.
        if (grandchild > 0) {
            Tell(report[1], Report::kProcess, grandchild);
            // A runner that fails at once (Wine that can't load the program)
            // is a failed start, told while the launcher can still undo it.
            WatchEarlyEnd(grandchild, report[1], ProcCommPath(commBuffer, grandchild), name.c_str(), name.size(),
                          printed);
            _exit(0);
        }
        BecomeProgram(argv[0], argv.data(), environment, workFolder.c_str(), report[1], maxFd, printed);
    }

    close(report[1]);
    // Read to the end: the exec (or the failure) closes one writer, the
    // middle process's end of its watch the other. Up to kEarlyEndMs, in
    // steps between which the caller keeps its window alive.
    pid_t process = 0;
    int failed = 0, endedCode = 0;
    bool torn = false;
    for (;;) {
        if (whileWaiting) {
            pollfd ready{report[0], POLLIN, 0};
            const int polled = poll(&ready, 1, kWaitStepMs);
            if (polled < 0 && errno == EINTR) continue;
            if (polled == 0) {
                whileWaiting();
                continue;
            }
        }
        Report reported{};
        ssize_t got;
        do got = read(report[0], &reported, sizeof reported);
        while (got < 0 && errno == EINTR);
        if (got <= 0) break;
        if (got != static_cast<ssize_t>(sizeof reported)) {
            torn = true;
            break;
        }
        if (reported.kind == Report::kProcess) process = reported.value;
        if (reported.kind == Report::kFailed && !failed) failed = reported.value ? reported.value : ECHILD;
        if (reported.kind == Report::kEnded) endedCode = reported.value;
    }
    close(report[0]);
    int status = 0;
    pid_t waited;
    do waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);

    // Someone else may have reaped the middle process (ECHILD); the pipe still tells.
    const bool childOk = waited < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (childOk && !failed && !torn && endedCode) {
        ended = endedCode;
        failure = 0;
        if (printedText && printed >= 0) *printedText = PrintedEnd(printed);
        return false;
    }
    if (childOk && !failed && !torn) {
        if (process > 0) AwaitCommandLine(process);
        return true;
    }
    failure = failed ? failed : ECHILD;
    return false;
}

}  // namespace

Status StartDetached(const std::string& program, const std::string& workFolder,
                     const std::function<void()>& whileWaiting) {
    int error = 0, ended = 0;
    std::string printed;
    if (Start(program, workFolder, error, ended, &printed, whileWaiting)) return {};
    if (ended)
        return {.code = ended, .reason = {}, .accessDenied = false, .exitCode = ended, .printed = std::move(printed)};
    return ErrnoStatus(error ? error : ENOEXEC);
}

}  // namespace qs::platform::posix
