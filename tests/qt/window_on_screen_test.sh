#!/usr/bin/env bash
# The built launcher at twice the usual density (QT_SCALE_FACTOR=2) on a
# 1280 x 900 screen under a window manager (fluxbox), where its designed
# size, 1284 pixels wide, is more than the screen has: the window, frame and
# title bar included, lies wholly on the screen, its buttons inside it.
#   window_on_screen_test.sh <quorvane-shell>
# Runs inside a display of its own (xvfb-run -s "-screen 0 1280x900x24");
# needs fluxbox, xdotool, xwininfo and xprop.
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

mkdir -p "$scratch/launcher" "$scratch/game" "$scratch/home"
cp "$program" "$scratch/launcher/quorvane-shell"
touch "$scratch/game/quorvane.exe" "$scratch/game/quorvanedru.exe" "$scratch/game/quorvanepav.exe"
printf '[Paths]\nAppPath=%s/game/\n' "$scratch" >"$scratch/launcher/quorvane-shell.ini"

HOME=$scratch/home fluxbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xwininfo -root -children 2>/dev/null | grep -q fluxbox && break
    sleep 0.1
done
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')

# Once with nothing remembered, once more where it was left; then at 1.5x,
# where the place recorded at 2x is in other units and counts as none: centred.
for run in first:2 again:2 other-scale:1.5; do
    scale=${run#*:} run=${run%:*}
    HOME=$scratch/home QT_SCALE_FACTOR=$scale "$scratch/launcher/quorvane-shell" >/dev/null 2>&1 &
    app=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Quorvane: Kel, Dru, Pav' 2>/dev/null | head -1) || true
        [ -n "$window" ] && xwininfo -id "$window" | grep -q IsViewable && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window"
    sleep 1.5
    info=$(xwininfo -id "$window")
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    # left, right, top, bottom: what the window manager draws around it.
    read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    left=$((x - fl)) top=$((y - ft)) right=$((x + w + fr)) bottom=$((y + h + fb))
    echo "$run: frame $left,$top to $right,$bottom on ${screen_w}x$screen_h (client ${w}x$h)"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$screen_w" ] && [ "$bottom" -le "$screen_h" ] ||
        fail "the window is not wholly on the screen"
    if [ "$scale" = 2 ]; then
        # Pav's button, the rightmost, inside the client area: 632 x 2 px wide, centred.
        [ "$w" -ge 1260 ] || fail "the window is only $w pixels wide"
    else
        off=$(( (left + right) / 2 - screen_w / 2 ))
        [ "${off#-}" -le 4 ] || fail "at 1.5x the window is not centred: the place of 2x was taken"
    fi
    # Closed as the player closes it (fluxbox's Alt+F4), so that it records its place.
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
done
grep -q '^\[Window\]' "$scratch/launcher/quorvane-shell.ini" || fail "the place was not remembered"
echo "PASS"
