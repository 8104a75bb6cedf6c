/* Times a program from exec to its first top-level window being mapped and
 * to the first drawing into it, and measures its memory and idle CPU once
 * shown. No hooks in the program: the probe watches the X server's root
 * window on a display with no window manager, where a map request is granted
 * at once, and follows drawing through the DAMAGE extension.
 *
 *   startup_probe [options] -- program [args...]
 *     --title TEXT     count only a window whose WM_NAME contains TEXT
 *                      (Wine may map helper windows of its own)
 *     --settle-ms N    wait N ms after the map before reading memory (300)
 *     --idle-s N       then measure CPU time over N seconds (0: skip)
 *     --timeout-s N    give up when no window appears within N seconds (30)
 *     --verbose        list every window mapped on the way, to stderr
 *
 * Prints one line of key=value pairs:
 *   start_ms drawn_ms start_cpu_ms drawn_cpu_ms rss_kb pss_kb [idle_s idle_ticks idle_ticks_pct idle_cpu_ms idle_cpu_pct]
 * CPU time comes from /proc/<pid>/stat (utime + stime, in clock ticks) and,
 * finer, from the process's CPU clock (clock_getcpuclockid). drawn_ms is the
 * first drawing into the window after its map (-1 when none came within the
 * settle time). The *_cpu_ms fields are the CPU time the program itself had
 * used at those moments: less at the mercy of other load than wall time.
 * and exits non-zero when the program exited or no window appeared in time.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_ms(long ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) == -1 && errno == EINTR) {
    }
}

/* First number after `key` in a /proc file, or -1. */
static long proc_field_kb(pid_t pid, const char* file, const char* key) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, file);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    long value = -1;
    const size_t n = strlen(key);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, key, n) == 0) {
            value = strtol(line + n, NULL, 10);
            break;
        }
    }
    fclose(f);
    return value;
}

/* utime + stime of the whole process, in clock ticks, from /proc/<pid>/stat. */
static long long cpu_ticks(pid_t pid) {
    char path[64], buf[4096];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    /* The command name may hold spaces and parentheses: fields start after the last ")". */
    char* p = strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long utime = 0, stime = 0;
    /* After ")": state(3) ... utime is field 14, stime 15 (1-based). */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return -1;
    return (long long)(utime + stime);
}

/* The process's CPU time in ns through its CPU clock: finer than ticks. */
static long long cpu_ns(pid_t pid) {
    clockid_t clock;
    struct timespec t;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int title_matches(Display* d, Window w, const char* wanted, char* name, size_t size) {
    name[0] = '\0';
    XTextProperty prop;
    if (XGetWMName(d, w, &prop) && prop.value) {
        snprintf(name, size, "%.*s", (int)prop.nitems, (const char*)prop.value);
        XFree(prop.value);
    }
    return !wanted || strstr(name, wanted) != NULL;
}

/* Windows come and go while the program starts: a damage object for a window
 * already gone is no fault of the probe. */
static int ignore_x_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

struct damage_of {
    int event_base;
    Window window;
};

static Bool is_damage_of(Display* d, XEvent* e, XPointer arg) {
    (void)d;
    const struct damage_of* of = (const struct damage_of*)arg;
    return e->type == of->event_base + XDamageNotify && ((XDamageNotifyEvent*)e)->drawable == of->window;
}

static void stop(pid_t pid) {
    int status;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        sleep_ms(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

static int usage(void) {
    fprintf(stderr,
            "usage: startup_probe [--title TEXT] [--settle-ms N] [--idle-s N] [--timeout-s N] [--verbose] "
            "-- program [args...]\n");
    return 2;
}

int main(int argc, char** argv) {
    const char* title = NULL;
    long settle_ms = 300, idle_s = 0, timeout_s = 30;
    int verbose = 0, i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else if (strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
            title = argv[++i];
        } else if (strcmp(argv[i], "--settle-ms") == 0 && i + 1 < argc) {
            settle_ms = atol(argv[++i]);
        } else if (strcmp(argv[i], "--idle-s") == 0 && i + 1 < argc) {
            idle_s = atol(argv[++i]);
        } else if (strcmp(argv[i], "--timeout-s") == 0 && i + 1 < argc) {
            timeout_s = atol(argv[++i]);
        } else if (strcmp(argv[i], "--verbose") == 0) {
            verbose = 1;
        } else {
            return usage();
        }
    }
    if (i >= argc) return usage();

    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "startup_probe: cannot open display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    int damage_event = 0, damage_error = 0;
    const int have_damage = XDamageQueryExtension(d, &damage_event, &damage_error);
    if (!have_damage) fprintf(stderr, "startup_probe: no DAMAGE extension, drawn_ms stays -1\n");
    XSetErrorHandler(ignore_x_errors);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("startup_probe: fork");
        return 1;
    }
    if (pid == 0) {
        close(ConnectionNumber(d));
        execvp(argv[i], argv + i);
        fprintf(stderr, "startup_probe: cannot run %s: %s\n", argv[i], strerror(errno));
        _exit(127);
    }

    /* Wait for the window, watching the child too: a program that dies early must not hang the run. */
    double shown = -1, drawn = -1;
    long long shown_cpu = -1, drawn_cpu = -1;
    Window shown_window = None;
    char name[256];
    const int fd = ConnectionNumber(d);
    while (shown < 0) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            /* Watched from creation, while not yet viewable: a damage object made
             * on a viewable window reports the whole window at once, which is no
             * drawing of the program's. */
            if (have_damage && e.type == CreateNotify && e.xcreatewindow.parent == root) {
                const Window w = e.xcreatewindow.window;
                XDamageCreate(d, w, XDamageReportRawRectangles);
                XWindowAttributes a;
                if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
                    /* Mapped before the probe got here: drop that report. */
                    XEvent stale;
                    while (XCheckIfEvent(d, &stale, is_damage_of, (XPointer)&(struct damage_of){damage_event, w})) {
                    }
                }
                continue;
            }
            if (e.type != MapNotify || e.xmap.event != root) continue;
            const double at = now_ms();
            const int match = title_matches(d, e.xmap.window, title, name, sizeof name);
            if (verbose)
                fprintf(stderr, "startup_probe: %.1f ms: window 0x%lx mapped%s, \"%s\"%s\n", at - start,
                        e.xmap.window, e.xmap.override_redirect ? " (override-redirect)" : "", name,
                        match ? "" : " (not counted)");
            if (match && !e.xmap.override_redirect) {
                shown = at;
                shown_cpu = cpu_ns(pid);
                shown_window = e.xmap.window;
                break;
            }
        }
        if (shown >= 0) break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "startup_probe: %s exited before showing a window\n", argv[i]);
            return 1;
        }
        if (now_ms() - start > timeout_s * 1e3) {
            fprintf(stderr, "startup_probe: no window within %ld s\n", timeout_s);
            stop(pid);
            return 1;
        }
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 20);
    }

    /* The first drawing after the map, within the settle time. */
    const double settle_end = now_ms() + settle_ms;
    while (have_damage && drawn < 0 && now_ms() < settle_end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damage_event + XDamageNotify && ((XDamageNotifyEvent*)&e)->drawable == shown_window) {
                drawn = now_ms();
                drawn_cpu = cpu_ns(pid);
                break;
            }
        }
        if (drawn >= 0) break;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    const double left = settle_end - now_ms();
    if (left > 0) sleep_ms((long)left);
    const long rss = proc_field_kb(pid, "status", "VmRSS:");
    const long pss = proc_field_kb(pid, "smaps_rollup", "Pss:");
    printf("start_ms=%.2f drawn_ms=%.2f start_cpu_ms=%.2f drawn_cpu_ms=%.2f rss_kb=%ld pss_kb=%ld", shown - start,
           drawn < 0 ? -1.0 : drawn - start, shown_cpu / 1e6, drawn_cpu < 0 ? -1.0 : drawn_cpu / 1e6, rss,
           pss);

    if (idle_s > 0) {
        const long long ticks0 = cpu_ticks(pid), ns0 = cpu_ns(pid);
        const double t0 = now_ms();
        sleep_ms(idle_s * 1000);
        const long long ticks1 = cpu_ticks(pid), ns1 = cpu_ns(pid);
        const double seconds = (now_ms() - t0) / 1e3;
        const double hz = (double)sysconf(_SC_CLK_TCK);
        printf(" idle_s=%.1f idle_ticks=%lld idle_ticks_pct=%.4f idle_cpu_ms=%.1f idle_cpu_pct=%.4f", seconds,
               ticks1 - ticks0, (ticks1 - ticks0) / hz / seconds * 100.0, (ns1 - ns0) / 1e6,
               (ns1 - ns0) / 1e9 / seconds * 100.0);
    }
    printf("\n");
    fflush(stdout);

    int status;
    const int exited_early = waitpid(pid, &status, WNOHANG) == pid;
    if (!exited_early) stop(pid);
    XCloseDisplay(d);
    return exited_early ? 1 : 0;
}
