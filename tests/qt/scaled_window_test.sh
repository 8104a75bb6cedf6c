#!/usr/bin/env bash
# The built launcher on a real X server under a window manager (fluxbox), as
# on a screen of 1, 2 and 1.5 times the usual density (QT_SCALE_FACTOR): the
# window opens whole at every scale, twice as large at 2, and shows the
# pictures drawn for its density, pixel for pixel.
#   scaled_window_test.sh <quorvane-shell> <resources folder>
# Runs inside a display of its own (xvfb-run); needs fluxbox, xdotool,
# xwininfo and ImageMagick.
set -euo pipefail
program=$1 resources=$2

scratch=$(mktemp -d)
wm= app=
# Ends a process this script started and waits for it: asked first, killed
# after two seconds (a window manager busy with a display that is going away
# may never get to the request).
end() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    [ -z "$app" ] || end "$app"
    [ -z "$wm" ] || end "$wm"
    rm -rf "$scratch"
}
# On a failure, an interrupt and a timeout's TERM alike. Should this script be
# killed outright, the programs it started die with it (--pdeathsig).
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Kel and Pav installed: Pav's button shows, and Kel's, first in tab order,
# is the one that takes the focus when the window is activated after a tick.
mkdir -p "$scratch/launcher" "$scratch/game" "$scratch/home"
cp "$program" "$scratch/launcher/quorvane-shell"
touch "$scratch/game/quorvane.exe" "$scratch/game/quorvanepav.exe"
printf '[Paths]\nAppPath=%s/game/\n' "$scratch" >"$scratch/launcher/quorvane-shell.ini"

HOME=$scratch/home setpriv --pdeathsig KILL fluxbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xwininfo -root -children 2>/dev/null | grep -q fluxbox && break
    sleep 0.1
done

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the launcher at a scale; sets width, height and shot (the window's
# pixels) once the first ticks have shown the button.
open_at() {
    local scale=$1 window= info
    HOME=$scratch/home QT_SCALE_FACTOR=$scale setpriv --pdeathsig KILL "$scratch/launcher/quorvane-shell" >/dev/null 2>&1 &
    app=$!
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Quorvane: Kel, Dru, Pav' 2>/dev/null | head -1) || true
        [ -n "$window" ] && xwininfo -id "$window" | grep -q IsViewable && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window at scale $scale"
    sleep 1.5
    info=$(xwininfo -id "$window")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
    shot=$scratch/window-$scale.png
    import -window "$window" "$shot"
    end "$app"
    app=
    echo "scale $scale: ${width}x${height}"
}

# The part of the picture Pav's button shows at its place in the window,
# both in the screen's pixels: the same pixels, or the window drew another picture.
same_picture() {
    local shot=$1 picture=$2 k=$3
    local x=$((432 * k)) y=$((7 * k)) w=$((200 * k)) h=$((101 * k)) from=$((3 * k))
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$scratch/button.png"
    convert "$picture" -crop "${w}x${h}+${from}+${from}" +repage "$scratch/expected.png"
    local differ
    differ=$(compare -metric AE "$scratch/button.png" "$scratch/expected.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "Pav's button at ${k}x differs from $(basename "$picture") in $differ pixels"
}

open_at 1
w1=$width h1=$height
# The layout's client area: 650 x 207 less the frame and caption it was made for.
[ "${w1}x${h1}" = 642x180 ] || fail "at 1 the window is ${w1}x${h1}, not 642x180"
same_picture "$shot" "$resources/pav.png" 1

open_at 2
[ "$width" -eq $((2 * w1)) ] && [ "$height" -eq $((2 * h1)) ] ||
    fail "at 2 the window is ${width}x${height}, not twice ${w1}x${h1}"
same_picture "$shot" "$resources/pav@2x.png" 2

# 1.5: whole, within the window manager's steps of 2 screen pixels.
open_at 1.5
[ $((2 * width - 3 * w1)) -ge -2 ] && [ $((2 * width - 3 * w1)) -le 2 ] &&
    [ $((2 * height - 3 * h1)) -ge -2 ] && [ $((2 * height - 3 * h1)) -le 2 ] ||
    fail "at 1.5 the window is ${width}x${height}, not about 1.5 times ${w1}x${h1}"
echo "PASS"
