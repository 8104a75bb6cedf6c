/* kill_when_shown PID WORD: SIGKILL to PID the moment a process whose command
   line holds WORD shows in /proc; exits 1 when none shows within about a
   minute, 3 when PID had already ended. Polls /proc itself: a pgrep per poll comes too late for the moment
   a new Windows process is created and not yet let go. */
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int shows(const char* word, pid_t self) {
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    int found = 0;
    struct dirent* entry;
    while (!found && (entry = readdir(proc))) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || atoi(entry->d_name) == self) continue;
        char path[64], line[8192];
        snprintf(path, sizeof path, "/proc/%s/cmdline", entry->d_name);
        int fd = open(path, O_RDONLY);
        if (fd < 0) continue;
        ssize_t n = read(fd, line, sizeof line - 1);
        close(fd);
        if (n <= 0) continue;
        for (ssize_t i = 0; i < n; i++)
            if (!line[i]) line[i] = ' ';
        line[n] = 0;
        found = strstr(line, word) != NULL;
    }
    closedir(proc);
    return found;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const pid_t target = (pid_t)atoi(argv[1]);
    const time_t until = time(NULL) + 60;
    while (time(NULL) < until)
        if (shows(argv[2], getpid())) return kill(target, SIGKILL) == 0 ? 0 : 3;
    return 1;
}
