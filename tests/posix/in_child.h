#pragma once
// Work run in a forked child that first becomes another user when the tests
// run as root (root may do anything, so cases of an ordinary user need one).
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace qs::test {

inline constexpr uid_t kNobody = 65534;

struct ChildResult {
    std::string text;  // what the work returned
    bool ok = false;   // the child ran the work and reported it whole
    int status = -1;   // its wait status, for a failure's message
};

// `group`, when given, is the child's one supplementary group: a member of
// a shared game folder's group.
inline ChildResult InChildAs(uid_t uid, const std::function<std::string()>& work, gid_t group = static_cast<gid_t>(-1)) {
    ChildResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const bool member = group != static_cast<gid_t>(-1);
        if (geteuid() == 0 && (setgroups(member ? 1 : 0, member ? &group : nullptr) != 0 || setgid(uid) != 0 ||
                               setuid(uid) != 0))
            _exit(2);
        const std::string text = work();
        _exit(write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    close(pipeFds[1]);
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.text.append(buffer, n);
    close(pipeFds[0]);
    waitpid(child, &result.status, 0);
    result.ok = WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
    return result;
}

}  // namespace qs::test
