#!/usr/bin/env bash
# A real launch process killed just before each change it makes (each call of
# the system calls below, in turn), in three launches: Dru -> Pav, Kel -> Dru
# and Pav -> Kel. After each kill the player launches Dru, Pav, Kel and Dru
# again; every edition must then have its own data and its own options, and no
# temporary file of an INI write may be left behind.
# Usage: killed_launch_test.sh LAUNCH-CLICK-EXE
set -euo pipefail
click=$1
command -v strace >/dev/null || { echo "strace is needed (Debian package strace)"; exit 1; }

calls=(rename renameat renameat2 write pwrite64 ftruncate fsync fdatasync fchmod fchown
       unlink unlinkat mkdir mkdirat clone clone3 fork vfork)
source "$(dirname "$0")/launch_story.sh"

points=0
for launch_case in "Dru Dru Pav" "Kel Pav Dru" "Pav Pav Kel"; do
    read -r active shared chosen <<< "$launch_case"
    for call in "${calls[@]}"; do
        for ((n = 1; ; n++)); do
            lay_out "$active" "$shared"
            status=0
            # In a subshell of its own: the shell's note of the kill is not ours to print.
            (strace -qq -o /dev/null -e inject="$call:signal=KILL:when=$n" \
                "$click" "$work/launcher/" "$chosen" "$go" > /dev/null 2>&1) 2> /dev/null || status=$?
            [ $status -eq 137 ] || break  # this call was not made that often: no kill
            points=$((points + 1))
            after_interruption "$active -> $chosen, killed at $call #$n"
        done
    done
done
echo "$points kill points: $lost with an edition on another's data or options, $left temporary files left"
[ $points -gt 0 ] && [ $lost -eq 0 ] && [ $left -eq 0 ]
