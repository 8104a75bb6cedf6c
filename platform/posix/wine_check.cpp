// Whether a program named as the Wine to start the game with is one: a
// wrong setting must not run another program on the game's executable
// ("Wine=/bin/rm" would delete it).
#include "posix/wine_check.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>

#include "posix/paths.h"
#include "posix/system_error.h"

extern char** environ;

namespace qs::platform::posix {
namespace {

// `wine --version` prints its version at once (it starts no wineserver);
// a program that takes longer answers no such question.
constexpr int kAnswerMs = 3000;
constexpr size_t kAnswerBytes = 256;

std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return {};
        folders.remove_prefix(colon + 1);
    }
}

// "wine" or "wine64" of a Wine install: its wineserver lies beside it.
bool IsInstalledWine(const std::string& path) {
    const std::string_view name = NameOf(path);
    if (name != "wine" && name != "wine64") return false;
    const std::string server = FolderPartOf(path) + "wineserver";
    struct stat st {};
    return stat(server.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(server.c_str(), X_OK) == 0;
}

Status NotAWine() { return {.code = ENOEXEC, .reason = {}, .accessDenied = false, .exitCode = 0}; }

// What the program writes to its standard output for "--version", within kAnswerMs.
Status Ask(const std::string& program, std::string& answer, const std::function<void()>& whileWaiting) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return ErrnoStatus(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that whatever it starts ends with it; default
    // signals and none blocked, as for any program started afresh.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--version"), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return ErrnoStatus(spawned);
    }

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    const auto left = [&until] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(0, ms.count()));
    };
    bool timedOut = false;
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        const int polled = poll(&ready, 1, whileWaiting ? std::min(left(), kWaitStepMs) : left());
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0 && whileWaiting && left() > 0) {
            whileWaiting();
            continue;
        }
        if (polled <= 0) {
            timedOut = polled == 0;
            break;
        }
        char block[128];
        const ssize_t got = read(out[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        answer.append(block, std::min(static_cast<size_t>(got), kAnswerBytes - answer.size()));
        if (answer.size() >= kAnswerBytes) break;
    }
    close(out[0]);
    // Ended, or ended now: nothing of it is left behind.
    int status = 0;
    pid_t ended = 0;
    while (!timedOut && (ended = waitpid(child, &status, WNOHANG)) == 0 && left() > 0) usleep(1000);
    if (timedOut || ended == 0) {
        kill(-child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return {};
}

}  // namespace

Status CheckWine(const std::string& wine, const std::function<void()>& whileWaiting) {
    static std::mutex guard;
    static std::set<std::string> wines;  // found to be a Wine in this run
    if (wine.empty()) return ErrnoStatus(ENOENT);
    const std::string program = wine.find('/') == std::string::npos ? OnPath(wine) : wine;
    if (program.empty()) return ErrnoStatus(ENOENT);
    {
        const std::lock_guard<std::mutex> hold(guard);
        if (wines.contains(program)) return {};
    }
    struct stat st {};
    if (stat(program.c_str(), &st) != 0) return ErrnoStatus(errno);
    if (S_ISDIR(st.st_mode)) return ErrnoStatus(EISDIR);
    if (!S_ISREG(st.st_mode)) return ErrnoStatus(EACCES);
    if (access(program.c_str(), X_OK) != 0) return ErrnoStatus(errno);
    if (IsInstalledWine(program)) {
        const std::lock_guard<std::mutex> hold(guard);
        wines.insert(program);
        return {};
    }
    std::string answer;
    if (Status asked = Ask(program, answer, whileWaiting); !asked) return asked;
    // A line of its own: a distribution's wrapper may print a notice first.
    std::string_view rest = answer;
    for (;;) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\r')) rest.remove_prefix(1);
        if (rest.starts_with("wine-")) {
            const std::lock_guard<std::mutex> hold(guard);
            wines.insert(program);
            return {};
        }
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos) return NotAWine();
        rest.remove_prefix(end + 1);
    }
}

}  // namespace qs::platform::posix
