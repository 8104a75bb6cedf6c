#!/usr/bin/env bash
# Start-up, memory and idle load of both launchers, each against a minimal
# program of its toolkit, on a private Xvfb display with no window manager.
# Prints a markdown table of medians and ratios.
#
#   bench/startup/run.sh [--rounds N] [--idle-seconds S] [--settle-ms MS]
#                        [--linux-build DIR] [--windows-build DIR]
#                        [--no-windows] [--no-idle]
#
# Defaults: 30 rounds, 60 s of idle, 300 ms settle, build/startup-linux and
# build/startup-windows (configured from the `linux` and `windows` presets
# with tests off, so only what is timed gets built).
#
# Start-up is the time from fork+exec to the first MapNotify of the program's
# top-level window (startup_probe.c). Memory is VmRSS and Pss read after the
# window has been shown and left alone for the settle time; idle load is the
# CPU time over the idle period after that (the process CPU clock, and
# utime+stime from /proc), as % of one core.
# Drawn is the first drawing into that window after the map (DAMAGE
# extension). Rounds alternate the programs so drifting load hits each alike.
# Each program's first start (a fresh Wine prefix's first program may take
# far longer: fonts, services) is waited for up to 10 minutes and reported
# apart; the timed rounds give up after 30 s.
# The Qt yardstick also runs with one line of bold text (minimal_qt --text):
# the floor for any window that shows a message.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh
source scripts/lib/wine-prefix.sh
qs_install_packages "${QS_BENCH_PACKAGES[@]}"
root=$PWD

rounds=30
idle=60
settle=300
linux_build=$root/build/startup-linux
windows_build=$root/build/startup-windows
windows=1
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --idle-seconds) idle=$2; shift 2 ;;
        --settle-ms) settle=$2; shift 2 ;;
        --linux-build) linux_build=$(realpath -m "$2"); shift 2 ;;
        --windows-build) windows_build=$(realpath -m "$2"); shift 2 ;;
        --no-windows) windows=0; shift ;;
        --no-idle) idle=0; shift ;;
        *) sed -n '2,13p' "$0" >&2; exit 2 ;;
    esac
done

for tool in Xvfb cmake ninja; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done
[ "$windows" -eq 0 ] || command -v wine >/dev/null || { echo "run.sh: wine is missing (or pass --no-windows)" >&2; exit 1; }

log() { echo "run.sh: $*" >&2; }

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
cmake --build "$linux_build" -j2 --target quorvane-shell minimal_qt startup_probe idle_floor >/dev/null
probe=$linux_build/bench/startup/startup_probe
[ -x "$probe" ] || { echo "run.sh: no startup_probe: install libx11-dev and libxdamage-dev" >&2; exit 1; }
if [ "$windows" -eq 1 ]; then
    log "building in $windows_build"
    [ -f "$windows_build/build.ninja" ] || cmake --preset windows -B "$windows_build" -DQS_BUILD_TESTS=OFF >/dev/null
    cmake --build "$windows_build" -j2 --target quorvane-shell minimal_win32 >/dev/null
fi

# ---- A private display and a game folder with all three editions ----
work=$(mktemp -d /tmp/qs-startup.XXXXXX)
xvfb_pid=
cleanup() {
    if [ "$windows" -eq 1 ] && [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf -- "$work"
}
trap cleanup EXIT

. bench/startup/private_display.sh
start_private_display run.sh
mkdir -p -m 700 "$work/xdg"
export XDG_RUNTIME_DIR=$work/xdg
# As a player starts it: the X11 platform, no session-specific style plugins.
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE SESSION_MANAGER

game=$work/game
mkdir -p "$game/Data" "$game/Data_Dru" "$game/Data_Pav" "$work/qt/launcher" "$work/qt/minimal"
# The window only checks that the editions' files exist.
touch "$game/quorvane.exe" "$game/quorvanedru.exe" "$game/quorvanepav.exe"
cp "$linux_build/quorvane-shell" "$work/qt/launcher/"
cp "$linux_build/bench/startup/minimal_qt" "$work/qt/minimal/"
printf '[Paths]\nAppPath=%s/\n' "$game" >"$work/qt/launcher/quorvane-shell.ini"

# ---- Helpers ----
# Column `key` of the probe's lines in a file.
column() { sed -n "s/.*\b$2=\([-0-9.]*\).*/\1/p" "$1"; }
median() {
    sort -g | awk '{v[NR]=$1} END {if (NR==0) print "n/a"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'
}
med() { column "$1" "$2" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b+0 == 0) print "n/a"; else printf "%.2f", a/b}'; }

# One probe run of a program, its line appended to $work/NAME.txt.
probe_once() {  # name title command...
    local name=$1 title=$2
    shift 2
    "$probe" --title "$title" --settle-ms "$settle" -- "$@" >>"$work/$name.txt"
}
# The programs of one toolkit, as "name|title|command" lines; each round runs
# them one after the other, after one start each that is not counted (page
# cache warm, settings seeded as on any later start) but kept in
# $work/NAME-first.txt: on a fresh Wine prefix it is the first run's cost.
alternate() {  # spec...
    local spec name title cmd i
    for spec in "$@"; do
        IFS='|' read -r name title cmd <<<"$spec"
        # shellcheck disable=SC2086 # the command is words without spaces
        "$probe" --timeout-s 600 --title "$title" --settle-ms "$settle" -- $cmd >"$work/$name-first.txt"
        : >"$work/$name.txt"
    done
    for i in $(seq 1 "$rounds"); do
        for spec in "$@"; do
            IFS='|' read -r name title cmd <<<"$spec"
            # shellcheck disable=SC2086
            probe_once "$name" "$title" $cmd
        done
    done
}

caption="Quorvane: Kel, Dru, Pav: shell v1.1"

# ---- Linux: start-up and memory ----
log "Qt: $rounds rounds on $DISPLAY"
alternate "qt-launcher|$caption|$work/qt/launcher/quorvane-shell" \
    "qt-minimal|minimal|$work/qt/minimal/minimal_qt" \
    "qt-minimal-text|minimal|$work/qt/minimal/minimal_qt --text"

# ---- Linux: idle load ----
if [ "$idle" -gt 0 ]; then
    log "Qt: idle load, ${idle} s each"
    "$probe" --title "$caption" --settle-ms 2000 --idle-s "$idle" -- "$work/qt/launcher/quorvane-shell" \
        >"$work/qt-launcher-idle.txt"
    "$probe" --title minimal --settle-ms 2000 --idle-s "$idle" -- "$work/qt/minimal/minimal_qt" \
        >"$work/qt-minimal-idle.txt"
    # The floor of anything woken ten times a second: an empty 100 ms timer.
    "$probe" --title minimal --settle-ms 2000 --idle-s "$idle" -- "$work/qt/minimal/minimal_qt" --timer \
        >"$work/qt-minimal-timer-idle.txt"
    # And without Qt: the tick's system calls alone, and the bare wake-up.
    "$linux_build/bench/startup/idle_floor" "$work/qt/launcher/quorvane-shell.ini" "$game/" "$idle" \
        >"$work/floor-calls-idle.txt"
    "$linux_build/bench/startup/idle_floor" "$work/qt/launcher/quorvane-shell.ini" "$game/" "$idle" --sleep-only \
        >"$work/floor-sleep-idle.txt"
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
    # One server for all rounds, and its services up before the first one;
    # Wine's own fonts in it, as on a player's prefix.
    prefix_began=$(date +%s.%N)
    qs_wine_prefix "$prefix"
    prefix_s=$(awk -v a="$prefix_began" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b-a}')

    mkdir -p "$work/win/launcher" "$work/win/minimal"
    cp "$windows_build/quorvane-shell.exe" "$work/win/launcher/"
    cp "$windows_build/bench/startup/minimal_win32.exe" "$work/win/minimal/"
    wingame="Z:$game/"
    printf '[Paths]\r\nAppPath=%s\r\n' "${wingame//\//\\}" >"$work/win/launcher/quorvane-shell.ini"

    log "Wine: $rounds rounds"
    alternate "win-launcher|$caption|wine $work/win/launcher/quorvane-shell.exe" \
        "win-minimal|minimal|wine $work/win/minimal/minimal_win32.exe"
    # Which windows Wine maps on the way, for the record.
    "$probe" --verbose --title "$caption" --settle-ms "$settle" -- wine "$work/win/launcher/quorvane-shell.exe" \
        >/dev/null 2>"$work/wine-maps.txt" || true
fi

# ---- Report ----
ql=$work/qt-launcher.txt
qm=$work/qt-minimal.txt
qt=$work/qt-minimal-text.txt
row() {  # label unit launcher-file key minimal-file [text-file] goal
    local label=$1 unit=$2 fl=$3 key=$4 fm=$5 ft=$6 goal=$7 a b c
    a=$(med "$fl" "$key") b=$(med "$fm" "$key")
    if [ -n "$ft" ]; then
        c=$(med "$ft" "$key")
        echo "| $label | $a $unit | $b $unit | $(ratio "$a" "$b")× | $c $unit | $(ratio "$a" "$c")× | $goal |"
    else
        echo "| $label | $a $unit | $b $unit | $(ratio "$a" "$b")× | | | $goal |"
    fi
}
range() { echo "$(column "$1" "$2" | sort -g | head -1)–$(column "$1" "$2" | sort -g | tail -1)"; }

echo
echo "Medians of $rounds rounds (programs alternating), $(date -u '+%F %H:%M UTC'), $(nproc) cores, load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| measure | launcher | minimal window | launcher ÷ minimal | minimal window with one line of text | launcher ÷ with text | goal |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
row "Qt: exec to window mapped" ms "$ql" start_ms "$qm" "$qt" "≤ 1.2×"
row "Qt: exec to first drawing in the window" ms "$ql" drawn_ms "$qm" "$qt" "≤ 1.2×"
row "Qt: CPU time of the program up to the first drawing" ms "$ql" drawn_cpu_ms "$qm" "$qt" ""
row "Qt: resident memory (VmRSS) ${settle} ms after the map" kB "$ql" rss_kb "$qm" "$qt" "≤ 1.1×"
row "Qt: proportional memory (Pss), same moment" kB "$ql" pss_kb "$qm" "$qt" ""
if [ "$idle" -gt 0 ]; then
    li=$work/qt-launcher-idle.txt
    mi=$work/qt-minimal-idle.txt
    echo "| Qt: idle CPU over ${idle} s, CPU clock | $(column "$li" idle_cpu_pct) % ($(column "$li" idle_cpu_ms) ms) | $(column "$mi" idle_cpu_pct) % ($(column "$mi" idle_cpu_ms) ms) | | | | < 0.2 % |"
    echo "| Qt: idle CPU over ${idle} s, utime+stime | $(column "$li" idle_ticks_pct) % ($(column "$li" idle_ticks) ticks) | $(column "$mi" idle_ticks_pct) % ($(column "$mi" idle_ticks) ticks) | | | | < 0.2 % |"
    ti=$work/qt-minimal-timer-idle.txt
    echo "| Qt: idle CPU over ${idle} s of the minimal window with an empty 100 ms timer, CPU clock | | $(column "$ti" idle_cpu_pct) % ($(column "$ti" idle_cpu_ms) ms) | | | | |"
    fc=$work/floor-calls-idle.txt fs=$work/floor-sleep-idle.txt
    echo "| No toolkit (idle_floor): a tick's system calls every 100 ms / the wake-up alone, CPU clock | | $(column "$fc" idle_cpu_pct) % / $(column "$fs" idle_cpu_pct) % | | | | |"
fi
if [ "$windows" -eq 1 ]; then
    wl=$work/win-launcher.txt
    wm=$work/win-minimal.txt
    a=$(stat -c %s "$windows_build/quorvane-shell.exe") b=$(stat -c %s "$windows_build/bench/startup/minimal_win32.exe")
    echo "| Windows exe: file size (static, stripped) | $a B | $b B | $(ratio "$a" "$b")× | | | |"
    row "Wine: exec to window mapped" ms "$wl" start_ms "$wm" "" ""
    row "Wine: exec to first drawing in the window" ms "$wl" drawn_ms "$wm" "" ""
    row "Wine: CPU time of the program up to the first drawing" ms "$wl" drawn_cpu_ms "$wm" "" ""
    row "Wine: resident memory (VmRSS) of the Wine process" kB "$wl" rss_kb "$wm" "" ""
fi
first() { column "$work/$1-first.txt" drawn_ms; }
echo
echo "First starts, not counted above (exec to first drawing): Qt launcher $(first qt-launcher) ms," \
     "minimal $(first qt-minimal) ms, with text $(first qt-minimal-text) ms."
if [ "$windows" -eq 1 ]; then
    if [ "$QS_WINE_PREFIX_MADE" -eq 1 ]; then made="made and its services started in $prefix_s s"
    else made="already there, its services started in $prefix_s s"; fi
    echo "Wine prefix $made; then the launcher's first start $(first win-launcher) ms," \
         "the minimal window's $(first win-minimal) ms."
fi
echo
echo "Ranges (min–max): Qt launcher mapped $(range "$ql" start_ms) ms, drawn $(range "$ql" drawn_ms) ms;" \
     "minimal $(range "$qm" start_ms) / $(range "$qm" drawn_ms) ms; with text $(range "$qt" start_ms) / $(range "$qt" drawn_ms) ms."
if [ "$windows" -eq 1 ]; then
    echo "Wine launcher mapped $(range "$wl" start_ms) ms, drawn $(range "$wl" drawn_ms) ms;" \
         "minimal $(range "$wm" start_ms) / $(range "$wm" drawn_ms) ms."
    echo
    echo "Top-level windows mapped while Wine started the launcher (the first counted one is timed):"
    sed -n 's/^startup_probe: /    /p' "$work/wine-maps.txt"
fi
echo
echo "Command: bench/startup/run.sh --rounds $rounds --idle-seconds $idle --settle-ms $settle" \
     "--linux-build ${linux_build#"$root"/}$([ "$windows" -eq 1 ] && echo " --windows-build ${windows_build#"$root"/}" || echo ' --no-windows')"
