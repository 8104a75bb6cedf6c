#!/usr/bin/env bash
# The shipped Windows exe under Wine killed (SIGKILL) the moment its edition's
# process shows, while Windows has created it and not yet let it go. Each
# round the edition must run on and end when asked, and the next launch must
# start: no edition left held, no "already running" for one nobody sees.
# Usage: killed_at_start_test.sh SHELL-EXE RUNNING-STAND-IN-EXE [ROUNDS]
set -euo pipefail
shell_exe=$(realpath "$1") edition=$(realpath "$2") rounds=${3:-4}
source "$(dirname "$0")/exe_under_wine.sh"
"$cc" -O2 -o "$work/kill_when_shown" "$(dirname "$0")/kill_when_shown.c"

edition_of() {  # file name in the game folder: its path as Wine shows it
    printf '%s\\game\\%s' "$tag" "$1"
}

shows() {  # word: a process of this test's folders whose command line holds it runs
    [[ $(ours) == *"$1"* ]]
}

gone() {  # word: waits up to 10 s for every process naming it to end
    local tries
    for ((tries = 0; tries < 100; tries++)); do shows "$1" || return 0; sleep 0.1; done
    return 1
}

bad=0 kills=0
for ((round = 1; round <= rounds; round++)); do
    lay_out Kel Dru
    cp "$shell_exe" "$work/launcher/quorvane-shell.exe"
    # In a subshell of its own, whose note of the kill goes nowhere.
    ( wine "$work/launcher/quorvane-shell.exe" /LAUNCH Dru > /dev/null 2>&1 &
      echo $! > "$work/launcher.pid"; wait ) 2> /dev/null &
    waiter=$!
    until [ -s "$work/launcher.pid" ]; do sleep 0.01; done
    launcher=$(cat "$work/launcher.pid"); rm "$work/launcher.pid"
    shown=0
    "$work/kill_when_shown" $launcher "$(edition_of quorvanedru.exe)" || shown=$?
    case $shown in
        0) kills=$((kills + 1)) ;;
        3) echo "round $round: the launcher had ended before the edition showed" ;;
        *) echo "round $round: Dru's edition never showed"; bad=1 ;;
    esac
    wait $waiter || true
    story=
    touch "$work/game/stop"
    if ! gone "$(edition_of quorvanedru.exe)"; then
        story+=" Dru's edition was left held and did not end when asked;"
        pkill -9 -f -- "$tag" || true
        gone "$(edition_of quorvanedru.exe)" || true
    fi
    rm -f "$work/game/stop"
    if timeout -s KILL 20 wine "$work/launcher/quorvane-shell.exe" /LAUNCH Pav > /dev/null 2>&1; then
        [ "$(cat "$work/game/Data/owner.txt")" = Pav ] || story+=" Pav started on data not its own;"
        touch "$work/game/stop"
        gone "$(edition_of quorvanepav.exe)" || story+=" Pav did not end when asked;"
    else
        story+=" the next launch, of Pav, did not start;"
    fi
    if [ -n "$story" ]; then
        echo "round $round:$story"
        bad=1
    fi
    pkill -9 -f -- "$tag" 2> /dev/null || true
done
echo "$kills of $rounds rounds with the launcher killed as its edition showed"
[ $bad -eq 0 ] && [ $kills -gt 0 ]
