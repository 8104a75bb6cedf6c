#!/usr/bin/env bash
# Start-up, memory and idle load of both launchers, each against a minimal
# program of its toolkit, on a private Xvfb display with no window manager.
# Prints each goal's figure as a ratio taken within one run, its median and
# spread, and the command.
#
#   bench/startup/run.sh [--rounds N] [--wine-rounds N] [--idle-seconds S]
#                        [--idle-repeats K] [--settle-ms MS]
#                        [--linux-build DIR] [--windows-build DIR]
#                        [--launcher FILE] [--no-windows] [--no-linux]
#                        [--no-idle]
#
# Defaults: 25 rounds, 15 under Wine, idle 3 x 20 s (on one core), 300 ms settle,
# build/startup-linux and build/startup-windows (configured from the `linux`
# and `windows` presets with tests off, so only what is timed gets built).
# --launcher times another build of the Linux launcher (main's, say) instead
# of the one built here. --no-linux times the Windows exe alone (the probe is
# still built natively). About 3 minutes with Wine, 2 without.
#
# The Qt programs run as a player does, as an ordinary user: run by root (a
# build machine, a CI container), as the user qs-player (scripts/lib/player.sh).
# Run by root, the launcher would open on its note about root instead of the
# greeting every player sees. Wine runs as the caller, its prefix the caller's.
#
# Start-up is the time from fork+exec to the first MapNotify of the program's
# top-level window, drawn the first drawing into it after the map (DAMAGE),
# both by startup_probe.c. Memory is VmRSS read after the window has been
# shown and left alone for the settle time.
#
# Noise: the machine may be busy, so no figure is a time on its own. Each
# round starts every program once, in an order shuffled anew each round, and
# a round's ratio compares the launcher with the yardstick of the same round;
# the table gives the median of those ratios with their middle half
# (25th-75th percentile) and full range. The idle load is measured by
# running the launcher and its floor side by side over the same seconds,
# `--idle-repeats` times. Under Wine one persistent wineserver, its services
# up, serves every program: none pays a cold server. Beside the plain Win32
# window (the goal's yardstick) runs minimal_win32_controls, the same window
# with the launcher's manifest and one common control, what any window built
# of version 6 of the common controls pays before it draws.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh
source scripts/lib/wine-prefix.sh
source scripts/lib/player.sh
qs_install_packages "${QS_BENCH_PACKAGES[@]}"
root=$PWD

rounds=25
wine_rounds=15
idle=20
idle_repeats=3
settle=300
linux_build=$root/build/startup-linux
windows_build=$root/build/startup-windows
launcher_bin=
windows=1
linux=1
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --wine-rounds) wine_rounds=$2; shift 2 ;;
        --idle-seconds) idle=$2; shift 2 ;;
        --idle-repeats) idle_repeats=$2; shift 2 ;;
        --settle-ms) settle=$2; shift 2 ;;
        --linux-build) linux_build=$(realpath -m "$2"); shift 2 ;;
        --windows-build) windows_build=$(realpath -m "$2"); shift 2 ;;
        --launcher) launcher_bin=$(realpath -m "$2"); shift 2 ;;
        --no-windows) windows=0; shift ;;
        --no-linux) linux=0; idle=0; shift ;;
        --no-idle) idle=0; shift ;;
        *) sed -n '2,18p' "$0" >&2; exit 2 ;;
    esac
done

for tool in Xvfb cmake ninja python3; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done
[ "$windows" -eq 0 ] || command -v wine >/dev/null || { echo "run.sh: wine is missing (or pass --no-windows)" >&2; exit 1; }

log() { echo "run.sh: $*" >&2; }
# The probe (and so the program it starts) as the player, on the private display.
as_player() { qs_as_player "$player_home" env DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb "$@"; }

# ---- Builds ----
log "building in $linux_build"
# A folder configured before the bench's packages came (the tests' build/linux
# on a fresh machine) is configured again, so that it finds Xlib and DAMAGE
# for the probe now.
if [ -f "$linux_build/build.ninja" ]; then
    cmake -S "$root" -B "$linux_build" >/dev/null
else
    cmake --preset linux -B "$linux_build" -DQS_BUILD_TESTS=OFF >/dev/null
fi
if [ "$linux" -eq 1 ]; then
    cmake --build "$linux_build" -j4 --target quorvane-shell minimal_qt startup_probe idle_floor >/dev/null
else
    cmake --build "$linux_build" -j4 --target startup_probe >/dev/null
fi
probe=$linux_build/bench/startup/startup_probe
[ -x "$probe" ] || { echo "run.sh: no startup_probe: install libx11-dev and libxdamage-dev" >&2; exit 1; }
[ -n "$launcher_bin" ] || launcher_bin=$linux_build/quorvane-shell
if [ "$windows" -eq 1 ]; then
    log "building in $windows_build"
    [ -f "$windows_build/build.ninja" ] || cmake --preset windows -B "$windows_build" -DQS_BUILD_TESTS=OFF >/dev/null
    cmake --build "$windows_build" -j4 --target quorvane-shell minimal_win32 minimal_win32_controls >/dev/null
fi

# ---- A private display and a game folder with all three editions ----
work=$(mktemp -d /tmp/qs-startup.XXXXXX)
xvfb_pid=
cleanup() {
    if [ "$windows" -eq 1 ] && [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf -- "$work" "${player_home:-}"
}
trap cleanup EXIT

. bench/startup/private_display.sh
start_private_display run.sh
mkdir -p -m 700 "$work/xdg"
export XDG_RUNTIME_DIR=$work/xdg
player_home=$(qs_player_home)
# As a player starts it: the X11 platform, no session-specific style plugins.
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE SESSION_MANAGER

game=$work/game
mkdir -p "$game/Data" "$game/Data_Dru" "$game/Data_Pav" "$work/qt/launcher" "$work/qt/minimal"
# The window only checks that the editions' files exist.
touch "$game/quorvane.exe" "$game/quorvanedru.exe" "$game/quorvanepav.exe"
if [ "$linux" -eq 1 ]; then
    cp "$launcher_bin" "$work/qt/launcher/quorvane-shell"
    cp "$linux_build/bench/startup/minimal_qt" "$work/qt/minimal/"
fi
printf '[Paths]\nAppPath=%s/\n' "$game" >"$work/qt/launcher/quorvane-shell.ini"
# The player's own: the game folder and the launcher's, which writes beside itself.
qs_player_owns "$game" "$work/qt"
[ "$(id -u)" -ne 0 ] || chmod 711 "$work"

# ---- Helpers ----
# One probe run, its line appended to $work/NAME.txt with the round's number;
# a start that fails is logged and leaves its round out of that program's figures.
probe_once() {  # name round title command...
    local name=$1 round=$2 title=$3 line
    shift 3
    if line=$($run_as "$probe" --title "$title" --settle-ms "$settle" -- "$@" 2>>"$work/probe-errors.txt"); then
        echo "round=$round $line" >>"$work/$name.txt"
    else
        log "$name, round $round: no window (see the probe's words below)"
        tail -1 "$work/probe-errors.txt" >&2 || true
    fi
}
# The programs of one toolkit, as "name|title|command" lines: one start each
# that is not counted (page cache warm, settings seeded as on any later
# start, a fresh Wine prefix's first-run cost) kept in $work/NAME-first.txt,
# then `n` rounds, each starting every program once in a shuffled order.
alternate() {  # n spec...
    local n=$1 spec name title cmd i
    shift
    for spec in "$@"; do
        IFS='|' read -r name title cmd <<<"$spec"
        # shellcheck disable=SC2086 # the command is words without spaces
        $run_as "$probe" --timeout-s 600 --title "$title" --settle-ms "$settle" -- $cmd >"$work/$name-first.txt" || true
        : >"$work/$name.txt"
    done
    for i in $(seq 1 "$n"); do
        while IFS= read -r spec; do
            IFS='|' read -r name title cmd <<<"$spec"
            # shellcheck disable=SC2086
            probe_once "$name" "$i" "$title" $cmd
        done < <(printf '%s\n' "$@" | shuf)
    done
}

caption="Quorvane: Kel, Dru, Pav: shell v1.1"

# ---- Linux: start-up and memory ----
if [ "$linux" -eq 1 ]; then
    log "Qt: $rounds rounds on $DISPLAY"
    run_as=as_player
    alternate "$rounds" "qt-launcher|$caption|$work/qt/launcher/quorvane-shell" \
        "qt-minimal|minimal|$work/qt/minimal/minimal_qt" \
        "qt-minimal-text|minimal|$work/qt/minimal/minimal_qt --text"
fi

# ---- Linux: idle load, the launcher and its floor side by side ----
if [ "$idle" -gt 0 ]; then
    log "Qt: idle load, $idle_repeats x ${idle} s"
    : >"$work/idle.txt"
    # All four on one core: a wake-up's cost differs from core to core and
    # from moment to moment in a virtual machine by more than the tick costs,
    # and the ratio compares programs that met the same.
    pin=(taskset -c "$(($(nproc) - 1))")
    for k in $(seq 1 "$idle_repeats"); do
        as_player "${pin[@]}" "$probe" --title "$caption" --settle-ms 2000 --idle-s "$idle" -- "$work/qt/launcher/quorvane-shell" \
            >"$work/idle-launcher.txt" &
        a=$!
        # The floor of anything woken ten times a second: an empty 100 ms Qt
        # timer, plus what the tick's own system calls cost over the bare
        # wake-up (idle_floor without any toolkit).
        as_player "${pin[@]}" "$probe" --title minimal --settle-ms 2000 --idle-s "$idle" -- "$work/qt/minimal/minimal_qt" --timer \
            >"$work/idle-timer.txt" &
        b=$!
        sleep 2
        "${pin[@]}" "$linux_build/bench/startup/idle_floor" "$work/qt/launcher/quorvane-shell.ini" "$game/" "$idle" \
            >"$work/idle-calls.txt" &
        c=$!
        "${pin[@]}" "$linux_build/bench/startup/idle_floor" "$work/qt/launcher/quorvane-shell.ini" "$game/" "$idle" --sleep-only \
            >"$work/idle-sleep.txt" &
        d=$!
        pct() { sed -n 's/.*idle_cpu_pct=\([-0-9.]*\).*/\1/p' "$work/idle-$1.txt"; }
        if wait "$a" && wait "$b" && wait "$c" && wait "$d"; then
            echo "round=$k launcher=$(pct launcher) timer=$(pct timer) calls=$(pct calls) sleep=$(pct sleep)" \
                >>"$work/idle.txt"
        else
            log "idle repeat $k failed"
        fi
    done
fi

# ---- Windows under Wine: size and start-up ----
if [ "$windows" -eq 1 ]; then
    # A prefix of the bench's own, never the tests' (wineprefix beside it):
    # their fixture sets Wine's X11 driver to manage windows itself, which maps
    # the launcher as an override-redirect window the probe does not count,
    # and a test's display settings must not leak into a figure either.
    prefix=$windows_build/startup-wineprefix
    # Every Wine process of the prefix from an earlier run (maybe on another
    # display), its services included.
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
    # One persistent server for all rounds, its services up before the
    # first one; Wine's own fonts in it, as on a player's prefix.
    prefix_began=$(date +%s.%N)
    qs_wine_prefix "$prefix"
    prefix_s=$(awk -v a="$prefix_began" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b-a}')

    mkdir -p "$work/win/launcher" "$work/win/minimal"
    cp "$windows_build/quorvane-shell.exe" "$work/win/launcher/"
    cp "$windows_build/bench/startup/minimal_win32.exe" "$work/win/minimal/"
    cp "$windows_build/bench/startup/minimal_win32_controls.exe" "$work/win/minimal/"
    wingame="Z:$game/"
    printf '[Paths]\r\nAppPath=%s\r\n' "${wingame//\//\\}" >"$work/win/launcher/quorvane-shell.ini"

    log "Wine: $wine_rounds rounds"
    run_as=
    alternate "$wine_rounds" "win-launcher|$caption|wine $work/win/launcher/quorvane-shell.exe" \
        "win-minimal|minimal|wine $work/win/minimal/minimal_win32.exe" \
        "win-controls|minimal|wine $work/win/minimal/minimal_win32_controls.exe"
    stat -c %s "$windows_build/quorvane-shell.exe" >"$work/win-launcher-size.txt"
    stat -c %s "$windows_build/bench/startup/minimal_win32.exe" >"$work/win-minimal-size.txt"
fi

# ---- Report ----
echo
echo "Measured $(date -u '+%F %H:%M UTC'), $(nproc) cores, load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
echo
python3 - "$work" "$idle" <<'EOF'
import os, re, statistics, sys

work, idle = sys.argv[1], int(sys.argv[2])

def rows(name):
    path = os.path.join(work, name + ".txt")
    out = {}
    if os.path.exists(path):
        for line in open(path):
            fields = dict(re.findall(r"(\w+)=(-?[0-9.]+)", line))
            if "round" in fields:
                out[int(fields["round"])] = {k: float(v) for k, v in fields.items()}
    return out

def quantile(values, q):
    v = sorted(values)
    if not v:
        return float("nan")
    at = (len(v) - 1) * q
    lo = int(at)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (at - lo)

def spread(values, digits=2):
    f = f"{{:.{digits}f}}"
    return (f"{f.format(quantile(values, 0.5))} ({f.format(quantile(values, 0.25))}–{f.format(quantile(values, 0.75))}; "
            f"range {f.format(min(values))}–{f.format(max(values))}; n={len(values)})")

def ratios(ours, theirs, key):
    a, b = rows(ours), rows(theirs)
    return [a[r][key] / b[r][key] for r in sorted(set(a) & set(b)) if b[r][key] > 0 and a[r][key] >= 0]

def median_of(name, key):
    v = [r[key] for r in rows(name).values() if r[key] >= 0]
    return quantile(v, 0.5) if v else float("nan")

goals = []
def goal(label, values, bound, unit_line):
    if not values:
        print(f"| {label} | no rounds | | ≤ {bound}× | |")
        return
    met = quantile(values, 0.5) <= bound
    print(f"| {label} | {spread(values)} | {unit_line} | ≤ {bound}× | {'✓' if met else '✗'} |")

print("| goal: ours ÷ yardstick, per round | median ratio (middle half; range; rounds) | medians of the times | goal | |")
print("| --- | --- | --- | --- | --- |")
linux = os.path.exists(os.path.join(work, "qt-launcher.txt"))
if linux:
    goal("Linux: exec to window mapped ÷ minimal Qt window with one line of text",
         ratios("qt-launcher", "qt-minimal-text", "start_ms"), 1.2,
         f"{median_of('qt-launcher', 'start_ms'):.1f} ms ÷ {median_of('qt-minimal-text', 'start_ms'):.1f} ms")
    goal("Linux: resident memory (VmRSS) ÷ the same window",
         ratios("qt-launcher", "qt-minimal-text", "rss_kb"), 1.05,
         f"{median_of('qt-launcher', 'rss_kb'):,.0f} kB ÷ {median_of('qt-minimal-text', 'rss_kb'):,.0f} kB")
if idle > 0:
    reps = []
    for r in rows("idle").values():
        if all(k in r for k in ("launcher", "timer", "calls", "sleep")):
            reps.append((r["launcher"], r["timer"] + max(0.0, r["calls"] - r["sleep"])))
    idle_rows = [rows("idle")[k] for k in sorted(rows("idle"))]
    idle_note = "; ".join(f"{r['launcher']:.4f} % against {r['timer']:.4f} + ({r['calls']:.4f} − {r['sleep']:.4f}) %"
                          for r in idle_rows)
    goal("Linux: idle CPU ÷ its floor (empty 100 ms Qt timer + the tick's system calls), side by side",
         [a / b for a, b in reps if b > 0], 1.2,
         f"{quantile([a for a, _ in reps], 0.5):.4f} % ÷ {quantile([b for _, b in reps], 0.5):.4f} % of a core" if reps else "")
if os.path.exists(os.path.join(work, "win-launcher.txt")):
    goal("Wine: exec to first drawing ÷ minimal Win32 window, warm wineserver",
         ratios("win-launcher", "win-minimal", "drawn_ms"), 1.15,
         f"{median_of('win-launcher', 'drawn_ms'):.1f} ms ÷ {median_of('win-minimal', 'drawn_ms'):.1f} ms")
print()
if idle > 0:
    print(f"Idle, each repeat: launcher against the empty timer + (the tick's calls − the bare wake-up): {idle_note}.")
    print()

print("Beside the goals, same rounds:")
print()
print("| measure | launcher | minimal window | ÷ | Qt: with one line of text; Wine: with the launcher's manifest and one common control | ÷ |")
print("| --- | --- | --- | --- | --- | --- |")
for label, key, unit in [("Qt: exec to window mapped", "start_ms", "ms"), ("Qt: exec to first drawing", "drawn_ms", "ms"),
                         ("Qt: CPU time up to the first drawing", "drawn_cpu_ms", "ms"),
                         ("Qt: VmRSS", "rss_kb", "kB"), ("Qt: Pss", "pss_kb", "kB")] if linux else []:
    l, m, t = (median_of(n, key) for n in ("qt-launcher", "qt-minimal", "qt-minimal-text"))
    print(f"| {label} | {l:,.1f} {unit} | {m:,.1f} {unit} | {spread(ratios('qt-launcher', 'qt-minimal', key))} "
          f"| {t:,.1f} {unit} | {spread(ratios('qt-launcher', 'qt-minimal-text', key))} |")
if os.path.exists(os.path.join(work, "win-launcher.txt")):
    for label, key, unit in [("Wine: exec to window mapped", "start_ms", "ms"), ("Wine: exec to first drawing", "drawn_ms", "ms"),
                             ("Wine: CPU time up to the first drawing", "drawn_cpu_ms", "ms"),
                             ("Wine: VmRSS of the Wine process", "rss_kb", "kB")]:
        l, m, c = (median_of(n, key) for n in ("win-launcher", "win-minimal", "win-controls"))
        print(f"| {label} | {l:,.1f} {unit} | {m:,.1f} {unit} | {spread(ratios('win-launcher', 'win-minimal', key))} "
              f"| {c:,.1f} {unit} | {spread(ratios('win-launcher', 'win-controls', key))} |")
    floor = ratios("win-controls", "win-minimal", "drawn_ms")
    if floor:
        print(f"| Wine: exec to first drawing, the window with one common control ÷ the plain one | | | {spread(floor)} | | |")
    size = [int(open(os.path.join(work, f"win-{n}-size.txt")).read()) for n in ("launcher", "minimal")]
    print(f"| Windows exe: file size (static, stripped) | {size[0]:,} B | {size[1]:,} B | {size[0] / size[1]:.0f}× | | |")
print()
firsts = []
for name in ("qt-launcher", "qt-minimal", "qt-minimal-text", "win-launcher", "win-minimal", "win-controls"):
    path = os.path.join(work, name + "-first.txt")
    if os.path.exists(path):
        m = re.search(r"drawn_ms=([-0-9.]+)", open(path).read())
        firsts.append(f"{name} {m.group(1) if m else 'n/a'} ms")
print("First starts, not counted (exec to first drawing): " + ", ".join(firsts) + ".")
EOF
if [ "$windows" -eq 1 ]; then
    if [ "$QS_WINE_PREFIX_MADE" -eq 1 ]; then made="made and its services started in $prefix_s s"
    else made="already there, its services started in $prefix_s s"; fi
    echo "Wine prefix $made."
fi
echo
echo "Command: bench/startup/run.sh --rounds $rounds --wine-rounds $wine_rounds --idle-seconds $idle" \
     "--idle-repeats $idle_repeats --settle-ms $settle --linux-build ${linux_build#"$root"/}" \
     "$([ "$windows" -eq 1 ] && echo "--windows-build ${windows_build#"$root"/}" || echo '--no-windows')" \
     "$([ "$linux" -eq 1 ] || echo '--no-linux')" \
     "$([ "$launcher_bin" = "$linux_build/quorvane-shell" ] || echo "--launcher $launcher_bin")"
