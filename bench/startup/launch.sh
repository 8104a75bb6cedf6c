#!/usr/bin/env bash
# A shortcut's launch against the window: exec of `quorvane-shell --launch Dru`
# until the launcher has started the edition and ended (hyperfine), against
# exec until the window is mapped (startup_probe), both as a player starts them
# (X11 platform, a private Xvfb display, no window manager).
#
#   bench/startup/launch.sh [--rounds N] [--linux-build DIR]
#
# Defaults: 30 rounds, build/startup-linux (the `linux` preset with tests off).
# The edition is a copy of /bin/true, so its own start is all that is counted.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh
qs_install_packages "${QS_BENCH_PACKAGES[@]}"
root=$PWD

rounds=30
linux_build=$root/build/startup-linux
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --linux-build) linux_build=$(realpath -m "$2"); shift 2 ;;
        *) sed -n '2,10p' "$0" >&2; exit 2 ;;
    esac
done
log() { echo "launch.sh: $*" >&2; }

log "building in $linux_build"
[ -f "$linux_build/build.ninja" ] || cmake --preset linux -B "$linux_build" -DQS_BUILD_TESTS=OFF >/dev/null
cmake --build "$linux_build" -j2 --target quorvane-shell startup_probe >/dev/null
probe=$linux_build/bench/startup/startup_probe

work=$(mktemp -d /tmp/qs-launch.XXXXXX)
xvfb_pid=
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf -- "$work"
}
trap cleanup EXIT
. bench/startup/private_display.sh
start_private_display launch.sh
mkdir -p -m 700 "$work/xdg"
export XDG_RUNTIME_DIR=$work/xdg QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE SESSION_MANAGER

game=$work/game
mkdir -p "$game/Data" "$game/Data_Kel" "$game/Data_Pav" "$work/launcher"
for exe in quorvane.exe quorvanedru.exe quorvanepav.exe; do cp /bin/true "$game/$exe"; done
cp "$linux_build/quorvane-shell" "$work/launcher/"
printf '[Paths]\nAppPath=%s/\n[Data folders]\nKel=Data_Kel\nDru=Data_Dru\nPav=Data_Pav\n' "$game" \
    >"$work/launcher/quorvane-shell.ini"
shell=$work/launcher/quorvane-shell

# Dru's data is active from the first (unrecorded) launch on: each timed one
# writes "Dru.ini" and starts the edition, as a shortcut does every day.
"$shell" --launch Dru
log "window: $rounds rounds"
: >"$work/window.txt"
"$probe" --title "Quorvane" -- "$shell" >/dev/null
for _ in $(seq 1 "$rounds"); do "$probe" --title "Quorvane" -- "$shell" >>"$work/window.txt"; done
log "launch: $rounds rounds"
# --version: exec, Qt's libraries loaded and linked, nothing done; the floor of any run.
hyperfine -N --warmup 3 --runs "$rounds" --export-json "$work/launch.json" \
    "$shell --launch Dru" "$shell --version" >&2

median() {
    sort -g | awk '{v[NR]=$1} END {if (NR==0) print "n/a"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'
}
window() { sed -n "s/.*\b$1=\([-0-9.]*\).*/\1/p" "$work/window.txt"; }
hyper() {  # index: median and range of wall time, mean CPU time (user + system), in ms
    python3 - "$work/launch.json" "$1" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]
print("%.1f ms | %.1f–%.1f ms | %.1f ms" % (r["median"] * 1e3, r["min"] * 1e3, r["max"] * 1e3, (r["user"] + r["system"]) * 1e3))
PY
}
echo
echo "Medians of $rounds rounds, $(date -u '+%F %H:%M UTC'), $(nproc) cores, load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| measure | median | range | CPU time of the program |"
echo "| --- | --- | --- | --- |"
echo "| exec of \`quorvane-shell --launch Dru\` to the edition started and the launcher ended | $(hyper 0) |"
echo "| exec of \`quorvane-shell\` to its window mapped | $(window start_ms | median) ms | $(window start_ms | sort -g | head -1)–$(window start_ms | sort -g | tail -1) ms | $(window start_cpu_ms | median) ms (median) |"
echo "| exec of \`quorvane-shell --version\` to its end (libraries loaded, nothing done) | $(hyper 1) |"
echo
echo "Command: bench/startup/launch.sh --rounds $rounds --linux-build ${linux_build#"$root"/}"
