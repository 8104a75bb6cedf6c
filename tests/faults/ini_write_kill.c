/* Preloaded into a Wine process by killed_ini_write_test.sh: kills the process
   (SIGKILL) just before its QS_KILL_AT-th write or flush, counted from one,
   to a file whose name holds ".ini" in the folder QS_KILL_FOLDER or below.
   Writes are counted per process; each such call is also noted in the file
   QS_KILL_NOTES, when set, so that a first run tells how many there are. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long count;

static void before_write(int fd, const char *call) {
    const char *folder = getenv("QS_KILL_FOLDER");
    if (!folder || !*folder) return;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = '\0';
    const char *name = strrchr(path, '/');
    if (strncmp(path, folder, strlen(folder)) != 0 || path[strlen(folder)] != '/' || !strstr(name, ".ini")) return;
    ++count;
    const char *notes = getenv("QS_KILL_NOTES");
    if (notes && *notes) {
        char line[4200];
        const int length = snprintf(line, sizeof line, "%ld %s %s\n", count, call, path);
        const int out = open(notes, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (out >= 0) {
            ssize_t (*real)(int, const void *, size_t) = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
            (void)real(out, line, (size_t)length);
            close(out);
        }
    }
    const char *at = getenv("QS_KILL_AT");
    if (at && atol(at) == count) raise(SIGKILL);
}

ssize_t write(int fd, const void *buffer, size_t size) {
    static ssize_t (*real)(int, const void *, size_t);
    if (!real) real = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    before_write(fd, "write");
    return real(fd, buffer, size);
}

ssize_t pwrite64(int fd, const void *buffer, size_t size, off_t offset) {
    static ssize_t (*real)(int, const void *, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void *, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    before_write(fd, "pwrite");
    return real(fd, buffer, size, offset);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    before_write(fd, "fsync");
    return real(fd);
}
