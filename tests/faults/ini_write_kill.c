/* Preloaded into a Wine process by killed_ini_write_test.sh: kills the process
   (SIGKILL) just before its QS_KILL_AT-th write or flush, counted from one,
   to a file whose name holds ".ini" in the folder QS_KILL_FOLDER or below.
   Writes are counted per process; each such call is also noted in the file
   QS_KILL_NOTES, when set, so that a first run tells how many there are. At
   each flush the file's whole text is kept in the folder QS_KILL_TEXTS, when
   set, as "<count>.<name up to .ini>": the texts the file may hold. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long count;

static void keep_text(int fd, const char *name) {
    const char *texts = getenv("QS_KILL_TEXTS");
    const char *ini = strstr(name, ".ini");
    if (!texts || !*texts || !ini) return;
    char path[4200];
    snprintf(path, sizeof path, "%s/%ld.%.*s", texts, count, (int)(ini + 4 - name), name);
    const int out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return;
    ssize_t (*real)(int, const void *, size_t) = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    char buffer[2048];  /* Wine runs this on a small stack of its own */
    ssize_t n;
    for (off_t at = 0; (n = pread(fd, buffer, sizeof buffer, at)) > 0; at += n) (void)real(out, buffer, (size_t)n);
    close(out);
}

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
    if (strcmp(call, "fsync") == 0) keep_text(fd, name + 1);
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
