/* The idle floor of the launcher's timer without any toolkit: every 100 ms,
 * the system calls one tick needs (open, fstat, read and close the settings
 * file, stat three executables), or with --sleep-only nothing but the wake-up.
 * Prints the CPU time it used over the given seconds, as the probe does.
 *   idle_floor SETTINGS_FILE GAME_FOLDER SECONDS [--sleep-only] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static double CpuMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s SETTINGS_FILE GAME_FOLDER SECONDS [--sleep-only]\n", argv[0]);
        return 2;
    }
    const int sleepOnly = argc > 4 && strcmp(argv[4], "--sleep-only") == 0;
    const char* names[] = {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"};
    char paths[3][4096];
    for (int i = 0; i < 3; ++i) snprintf(paths[i], sizeof paths[i], "%s%s", argv[2], names[i]);
    const int ticks = atoi(argv[3]) * 10;
    static char buffer[1 << 16];
    const double start = CpuMs();
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int n = 0; n < ticks; ++n) {
        next.tv_nsec += 100000000;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
        if (sleepOnly) continue;
        const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st;
            fstat(fd, &st);
            if (read(fd, buffer, sizeof buffer) < 0) perror("read");
            close(fd);
        }
        for (int i = 0; i < 3; ++i) {
            struct stat st;
            stat(paths[i], &st);
        }
    }
    const double used = CpuMs() - start;
    printf("idle_s=%d idle_cpu_ms=%.1f idle_cpu_pct=%.4f\n", ticks / 10, used, used / (ticks * 100.0) * 100.0);
    return 0;
}
