#!/usr/bin/env bash
# An edition started outside the launcher, as a desktop shortcut does
# (`wine start /Unix .../quorvanedru.exe`), while Wine is cold: for a moment
# no process names the edition. Launches of Pav fired one after another from
# that start until the edition runs under its own name must all be refused,
# and Dru must keep its data and options.
# Usage: cold_wine_start_test.sh LAUNCH-CLICK RUNNING-STANDIN-EXE PREFIX [wine]
# With "wine", LAUNCH-CLICK is the Windows build's, run through Wine.
set -euo pipefail
click=$1 standin=$2 prefix=$(realpath -m "$3") through=${4:-}
command -v wine >/dev/null && command -v wineserver >/dev/null ||
    { echo "Wine is needed (Debian package wine)"; exit 1; }
[ -f "$standin" ] || { echo "the Windows stand-in was not built: $standin"; exit 1; }

source "$(dirname "$0")/launch_story.sh"
# A prefix of this test's own, killed cold each round; other tests' Wine runs
# in theirs. Made once and kept: a fresh prefix costs several seconds.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1 || { echo "wineboot -i failed for $prefix"; exit 1; }
trap 'touch "$work/game/stop" 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

windows_path() { echo "Z:$1" | tr / '\\'; }
# The edition's own process, by the name Wine gives it once it runs it.
edition_shows() {
    local pid
    for pid in $(pgrep -x quorvanedru.exe); do
        [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$work/game" ] && return 0
    done
    return 1
}

# What Wine was doing, for a launch that went wrong.
wine_processes() {
    ps -eo pid,etimes,comm,args | grep -E "[w]ine|[s]tart|[q]uorvane" | cut -c1-200 | sed 's/^/    /' || true
}
bad=0 launches=0
refused() {  # status message-file what: the launch must have stopped, as an edition runs
    launches=$((launches + 1))
    if [ "$1" -ne 1 ] || ! grep -qE "already running|is starting|уже запущена|запускается" "$2"; then
        bad=$((bad + 1))
        echo "round $round, $3: exit $1, '$(tr -d '\r' < "$2" | head -1)'"
        wine_processes
    fi
}
for round in 1 2 3; do
    lay_out Dru Dru
    for exe in quorvane.exe quorvanedru.exe quorvanepav.exe; do cp "$standin" "$work/game/$exe"; done
    if [ "$through" = wine ]; then
        sed -i "s|^AppPath=.*|AppPath=$(windows_path "$work/game/" | sed 's/\\/\\\\/g')|" "$work/launcher/quorvane-shell.ini"
        launcher=$(windows_path "$work/launcher/") go_file=$(windows_path "$go")
    else
        launcher=$work/launcher/ go_file=$go
    fi
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    (cd "$work/game" && setsid wine start /Unix "$work/game/quorvanedru.exe" </dev/null >/dev/null 2>&1 &)
    started=$(date +%s%N)
    # A launch can't know of a start that has not begun: the clicks go once
    # the shortcut's command runs (on a loaded machine its process may take
    # a while to be made).
    for _ in $(seq 100); do
        pgrep -f -- "$work/game/quorvanedru.exe" >/dev/null && break
        sleep 0.05
    done
    if [ "$through" = wine ]; then
        # A Windows launcher takes a second or so to start in a cold Wine:
        # fired at steps through the first seconds, each in a process of its own.
        pids=()
        for n in 0 1 2 3 4 5 6 7; do
            (sleep "$((n * 3 / 10)).$((n * 3 % 10))"
             status=0
             wine "$click" "$launcher" Pav "$go_file" > "$work/message.$n" 2>/dev/null || status=$?
             echo "$status $(( ($(date +%s%N) - started) / 1000000 ))" > "$work/status.$n") &
            pids+=($!)
        done
        wait "${pids[@]}"
        for n in 0 1 2 3 4 5 6 7; do
            read -r status at < "$work/status.$n"
            refused "$status" "$work/message.$n" "launch $n, ended at $at ms"
        done
        wrong=$(check Dru)
        [ -z "$wrong" ] || { bad=$((bad + 1)); echo "round $round:$wrong"; }
    else
        # Fired back to back until the edition runs under its own name.
        while ! edition_shows && [ $(( ($(date +%s%N) - started) / 1000000 )) -lt 30000 ]; do
            status=0
            "$click" "$launcher" Pav "$go_file" > "$work/message" 2>&1 || status=$?
            refused "$status" "$work/message" "launch at $(( ($(date +%s%N) - started) / 1000000 )) ms"
            wrong=$(check Dru)
            if [ -n "$wrong" ]; then
                bad=$((bad + 1))
                echo "round $round:$wrong"
                break
            fi
        done
    fi
    edition_shows || { echo "round $round: the edition never ran under its name"; bad=$((bad + 1)); }
    touch "$work/game/stop"
    sleep 0.3
done
echo "$launches launches through 3 cold starts: $bad went wrong"
[ $launches -gt 0 ] && [ $bad -eq 0 ]
