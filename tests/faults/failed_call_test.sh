#!/usr/bin/env bash
# A real launch process whose system calls fail: an I/O error at each call of
# fsync, rename and write in turn (and EINVAL at each fsync, as a file system
# that can't sync a folder answers), in three launches: Dru -> Pav, Kel -> Dru
# and Pav -> Kel. After each, the player launches Dru, Pav, Kel and Dru; every
# edition must then have its own data and its own options, and no temporary
# file of an INI write may be left behind.
# Usage: failed_call_test.sh LAUNCH-CLICK-EXE
set -euo pipefail
click=$1
command -v strace >/dev/null || { echo "strace is needed (Debian package strace)"; exit 1; }

faults=(fsync:EIO fsync:EINVAL fdatasync:EIO rename:EIO renameat:EIO renameat2:EIO write:EIO)
source "$(dirname "$0")/launch_story.sh"

points=0
for launch_case in "Dru Dru Pav" "Kel Pav Dru" "Pav Pav Kel"; do
    read -r active shared chosen <<< "$launch_case"
    for fault in "${faults[@]}"; do
        call=${fault%%:*} error=${fault#*:}
        for ((n = 1; ; n++)); do
            lay_out "$active" "$shared"
            strace -qq -o "$work/trace" -e trace="$call" -e inject="$call:error=$error:when=$n" \
                "$click" "$work/launcher/" "$chosen" "$go" > /dev/null 2>&1 || true
            grep -q INJECTED "$work/trace" || break  # this call was not made that often
            points=$((points + 1))
            after_interruption "$active -> $chosen, $call #$n failed with $error"
        done
    done
done
echo "$points failed calls: $lost with an edition on another's data or options, $left temporary files left"
[ $points -gt 0 ] && [ $lost -eq 0 ] && [ $left -eq 0 ]
