#!/usr/bin/env bash
# The built launcher on a display: a start straight to an edition that stops
# keeps its window, and once the player closes it the program ends with the
# launch's exit status (78: the edition is not installed), not 0.
#   stopped_launch_exit_test.sh <quorvane-shell>
# Runs inside a display of its own (xvfb-run); needs fluxbox, xdotool and xwininfo.
set -euo pipefail
program=$1

scratch=$(mktemp -d)
wm= app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$scratch/launcher" "$scratch/game/Data" "$scratch/game/Data_Dru" "$scratch/home"
cp "$program" "$scratch/launcher/quorvane-shell"
touch "$scratch/game/quorvanedru.exe"
printf '[Paths]\nAppPath=%s/game/\n' "$scratch" >"$scratch/launcher/quorvane-shell.ini"

HOME=$scratch/home fluxbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xwininfo -root -children 2>/dev/null | grep -q fluxbox && break
    sleep 0.1
done

HOME=$scratch/home XDG_STATE_HOME=$scratch/state "$scratch/launcher/quorvane-shell" --launch Kel \
    >"$scratch/out" 2>"$scratch/err" &
app=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^Quorvane: Kel, Dru, Pav' 2>/dev/null | head -1) || true
    [ -n "$window" ] && xwininfo -id "$window" | grep -q IsViewable && break
    kill -0 "$app" 2>/dev/null || fail "ended without a window: $(cat "$scratch/err")"
    sleep 0.1
done
[ -n "$window" ] || fail "no window"
sleep 0.5
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 78 ] || fail "ended with $status, not 78"
[ -d "$scratch/game/Data" ] && [ -d "$scratch/game/Data_Dru" ] || fail "folders moved"
echo "PASS"
