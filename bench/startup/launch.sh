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
display=
for n in $(seq 20 89); do
    if [ ! -e "/tmp/.X$n-lock" ] && ! ss -xl 2>/dev/null | grep -q "/tmp/.X11-unix/X$n "; then display=$n; break; fi
done
[ -n "$display" ] || { echo "launch.sh: no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
for _ in $(seq 1 50); do
    { "$probe" --timeout-s 1 -- true 2>&1 || true; } | grep -q 'exited before' && break
    sleep 0.1
done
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
hyperfine -N --warmup 3 --runs "$rounds" --export-json "$work/launch.json" "$shell --launch Dru" >&2

median() {
    sort -g | awk '{v[NR]=$1} END {if (NR==0) print "n/a"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'
}
window_ms=$(sed -n 's/.*\bstart_ms=\([-0-9.]*\).*/\1/p' "$work/window.txt" | median)
launch_ms=$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f" % (r["median"]*1000))' "$work/launch.json")
launch_range=$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f–%.1f" % (r["min"]*1000, r["max"]*1000))' "$work/launch.json")
echo
echo "Medians of $rounds rounds, $(date -u '+%F %H:%M UTC'), $(nproc) cores, load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| measure | median | range |"
echo "| --- | --- | --- |"
echo "| exec of \`quorvane-shell --launch Dru\` to the edition started and the launcher ended | $launch_ms ms | $launch_range ms |"
echo "| exec of \`quorvane-shell\` to its window mapped | $window_ms ms | $(sed -n 's/.*\bstart_ms=\([-0-9.]*\).*/\1/p' "$work/window.txt" | sort -g | sed -n '1p;$p' | paste -sd– ) ms |"
echo
echo "Command: bench/startup/launch.sh --rounds $rounds --linux-build ${linux_build#"$root"/}"
