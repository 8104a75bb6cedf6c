#!/usr/bin/env bash
# The shipped Windows exe under Wine killed (SIGKILL) the moment its start
# helper's process shows, which Wine then holds at its creation for good.
# Each round the next launch must start, no helper may be left alive after
# it, and an edition started must run on until asked to end: no helper takes
# the game with it.
# Usage: killed_helper_test.sh SHELL-EXE RUNNING-STAND-IN-EXE [ROUNDS]
set -euo pipefail
shell_exe=$(realpath "$1") edition=$(realpath "$2") rounds=${3:-6}
source "$(dirname "$0")/exe_under_wine.sh"
"$cc" -O2 -o "$work/kill_when_shown" "$(dirname "$0")/kill_when_shown.c"

helper_word=--quorvane-shell-start-program
edition_word=$(printf '%s\\game\\quorvanedru.exe' "$tag")

shows() {  # word: a process of this test's folders whose command line holds it runs
    [[ $(ours) == *"$1"* ]]
}

gone_within() {  # seconds word: waits for every process naming it to end
    local tries
    for ((tries = 0; tries < $1 * 10; tries++)); do shows "$2" || return 0; sleep 0.1; done
    return 1
}

bad=0 kills=0 ran_on=0 wine_held=0
for ((round = 1; round <= rounds; round++)); do
    lay_out Kel Dru
    cp "$shell_exe" "$work/launcher/quorvane-shell.exe"
    ( wine "$work/launcher/quorvane-shell.exe" /LAUNCH Dru > /dev/null 2>&1 &
      echo $! > "$work/launcher.pid"; wait ) 2> /dev/null &
    waiter=$!
    until [ -s "$work/launcher.pid" ]; do sleep 0.01; done
    launcher=$(cat "$work/launcher.pid"); rm "$work/launcher.pid"
    shown=0
    "$work/kill_when_shown" $launcher "$helper_word" || shown=$?
    [ $shown -eq 0 ] && kills=$((kills + 1))
    wait $waiter || true
    story=
    if timeout -s KILL 30 wine "$work/launcher/quorvane-shell.exe" /LAUNCH Pav > /dev/null 2>&1; then
        [ "$(cat "$work/game/Data/owner.txt")" = Pav ] || story+=" Pav started on data not its own;"
    else
        story+=" the next launch, of Pav, did not start;"
    fi
    # A helper still at work ends within its bound, 10 s; a held one is ended
    # by that launch. One that Wine itself holds before it is a Windows
    # process (its only thread waiting in Wine's start-up) is out of any
    # Windows program's reach: told, not failed.
    if ! gone_within 20 "$helper_word"; then
        for pid in $(pgrep -f -- "$tag\\launcher\\quorvane-shell.exe.*$helper_word"); do
            if [ "$(ls /proc/$pid/task 2>/dev/null | wc -l)" -gt 1 ]; then
                story+=" a helper was still alive after the next launch;"
            else
                wine_held=$((wine_held + 1))
            fi
        done
    fi
    # The editions started run on after their helpers, until told to end.
    shows "$(printf '%s\\game\\quorvanepav.exe' "$tag")" && ran_on=$((ran_on + 1))
    touch "$work/game/stop"
    gone_within 10 "$edition_word" || story+=" Dru's edition did not end when asked;"
    gone_within 10 "quorvanepav.exe" || story+=" Pav's edition did not end when asked;"
    rm -f "$work/game/stop"
    if [ -n "$story" ]; then
        echo "round $round:$story"
        ours
        bad=1
    fi
    pkill -9 -f -- "$tag" 2> /dev/null || true
done
echo "$kills of $rounds rounds with the launcher killed as its helper showed; in $ran_on the next edition ran on after its helper; $wine_held helpers held by Wine before they were Windows processes"
[ $bad -eq 0 ] && [ $kills -gt 0 ] && [ $ran_on -eq $rounds ]
