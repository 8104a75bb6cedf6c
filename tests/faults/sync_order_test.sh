#!/usr/bin/env bash
# The order in which a real launch makes its changes last, read from its
# system calls: every INI write fsyncs its temporary file, renames it over the
# file, then fsyncs the file's folder; and the game folder is fsynced after
# each rename of a data folder, before anything else is renamed (the next
# data folder, the options of "Dru.ini", the record of whose options it
# holds). The same in a launch whose start fails, so that its take-back
# renames the folders back before the record is put back.
# Usage: sync_order_test.sh LAUNCH-CLICK-EXE
set -euo pipefail
click=$1
command -v strace >/dev/null || { echo "strace is needed (Debian package strace)"; exit 1; }
source "$(dirname "$0")/launch_story.sh"

wrong=0
for launch_case in "Dru Dru Pav" "Kel Pav Dru" "Pav Pav Kel" "Kel Pav Dru failing"; do
    read -r active shared chosen failing <<< "$launch_case"
    lay_out "$active" "$shared"
    # An edition that can't be started: the launch takes everything back.
    [ -z "$failing" ] || chmod -x "$work/game/quorvanedru.exe"
    strace -qq -y -o "$work/trace" -e trace=fsync,fdatasync,rename,renameat,renameat2 \
        "$click" "$work/launcher/" "$chosen" "$go" > /dev/null || [ -n "$failing" ]
    story=$(awk -v game="$work/game" '
        function quoted(s, n,   i) {  # the n-th quoted string of s
            for (i = 1; i <= n; ++i) { match(s, /"[^"]*"/); q = substr(s, RSTART + 1, RLENGTH - 2); s = substr(s, RSTART + RLENGTH) }
            return q
        }
        /^f(data)?sync\(.*= 0$/ {
            match($0, /<[^>]*>/); p = substr($0, RSTART + 1, RLENGTH - 2)
            synced[p] = 1
            if (p == pending) pending = ""
            if (p == game) gameSynced = 1
            next
        }
        /^rename.*= 0$/ {
            from = quoted($0, 1); to = quoted($0, 2)
            ++renames
            if (pending != "") print "a rename before the folder of the last INI write was synced: " pending
            name = to; sub(/.*\//, "", name); folder = to; sub(/\/[^\/]*$/, "", folder)
            base = from; sub(/.*\//, "", base)
            temporary = index(base, "." name ".") == 1
            if (dataMoved) {
                if (!gameSynced) print "\"" to "\" renamed before the game folder was synced"
                dataMoved = 0
            }
            if (temporary) {
                if (!synced[from]) print "\"" to "\" renamed over before its temporary file was synced"
                pending = folder
            } else if (folder == game) {
                dataMoved = 1; gameSynced = 0
            }
            delete synced
            pending = pending
        }
        END {
            if (pending != "") print "the folder of the last INI write never synced: " pending
            if (dataMoved && !gameSynced) print "the game folder never synced after the data moved"
            if (renames == 0) print "nothing renamed"
        }' "$work/trace")
    if [ -n "$story" ]; then
        wrong=$((wrong + 1))
        echo "$active -> $chosen:"; echo "$story"; cat "$work/trace"
    fi
done
[ $wrong -eq 0 ] && echo "every launch synced in order"
