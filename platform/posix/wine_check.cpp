#include "posix/wine_check.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "posix/system_error.h"

extern char** environ;

namespace qs::platform::posix {
namespace {

// Wine prints its version without starting a prefix or a wineserver: under
// 0.1 s. A program that does not answer in this time is taken for no Wine.
constexpr int kAnswerMs = 5000;

bool IsRunnable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The first line `program --version` prints, "" when it prints none in time.
std::string VersionAnswer(const std::string& program) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = program, flag = "--version";
    char* argv[] = {path.data(), flag.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string answer;
    if (spawned == 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || answer.find('\n') != std::string::npos || answer.size() > 4096) break;
            pollfd ready{out[0], POLLIN, 0};
            const int polled = poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno == EINTR) continue;
            if (polled <= 0) break;
            char buffer[512];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            answer.append(buffer, static_cast<size_t>(got));
        }
        // Whatever it is, it does not outlive the question.
        kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(out[0]);
    return answer.substr(0, answer.find('\n'));
}

// "wine" or "wine64" of a Wine install: its wineserver lies beside it.
bool IsInstalledWine(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    if (name != "wine" && name != "wine64") return false;
    return IsRunnable(path.substr(0, slash + 1) + "wineserver");
}

}  // namespace

Status CheckWine(const std::string& wine) {
    if (wine.empty()) return ErrnoStatus(ENOENT);
    struct stat st {};
    if (stat(wine.c_str(), &st) != 0) return ErrnoStatus(errno);
    if (S_ISDIR(st.st_mode)) return ErrnoStatus(EISDIR);
    if (!S_ISREG(st.st_mode)) return ErrnoStatus(EACCES);
    if (access(wine.c_str(), X_OK) != 0) return ErrnoStatus(errno);
    if (IsInstalledWine(wine) || VersionAnswer(wine).starts_with("wine-")) return {};
    return {.code = ENOEXEC, .reason = {}};
}

}  // namespace qs::platform::posix
