#!/usr/bin/env bash
# Removing a stale "Data": the move to the Trash against rm -rf on an identical tree in the same file system, in rotating
# rounds; prints markdown. The Trash is a home trash of the run's own on the
# trees' file system, emptied (untimed) after each round.
#
#   bench/remove_tree.sh [-b BUILD_DIR] [-n FILES] [-r ROUNDS] [-d PARENT]
#
#   -b  build folder of the linux preset (default build/linux); remove_tree is built there
#   -n  files per tree (default 100000)
#   -r  rounds; each removes one tree of each kind, the order alternating (default 6)
#   -d  folder to make the trees in (default $TMPDIR or /tmp); pick the file
#       system to measure, e.g. /dev/shm for memory alone
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$source_dir/build/linux
files=100000
rounds=6
parent=${TMPDIR:-/tmp}
while getopts "b:n:r:d:" opt; do
    case $opt in
        b) build=$OPTARG ;;
        n) files=$OPTARG ;;
        r) rounds=$OPTARG ;;
        d) parent=$OPTARG ;;
        *) sed -n '2,13p' "$0" >&2; exit 2 ;;
    esac
done

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset linux -B "$build" >/dev/null
fi
cmake --build "$build" --target remove_tree -j2 >/dev/null
driver=$build/bench/remove_tree

work=$(mktemp -d "$parent/qs-remove-XXXXXX")
cleanup() { chmod -R u+rwx "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# The folder a link inside each tree points to: it must keep every file.
keep=$work/outside/keep
mkdir -p "$keep/inner"
for i in 1 2 3; do echo "mine $i" >"$keep/file$i"; echo "inner $i" >"$keep/inner/file$i"; done
intact() { [ "$(cat "$keep"/file* "$keep"/inner/file* | wc -l)" = 6 ]; }

# The Trash: a home of the run's own on the trees' file system, so the move
# is the rename it is for a game folder in the player's home.
export HOME=$work/home XDG_DATA_HOME=$work/home/data
trash=$XDG_DATA_HOME/Trash
mkdir -p "$XDG_DATA_HOME"

# One timed removal: prints "wall user sys call" in seconds, call being the
# time the driver measured around its own call ("-" for rm).
timed() {
    local out=$work/time.txt call
    call=$(/usr/bin/time -f "%e %U %S" -o "$out" "$@")
    echo "$(cat "$out") ${call:--}"
}

make_tree() { "$driver" make "$1" "$files" "$keep" >/dev/null; }

results=()
for ((round = 1; round <= rounds; round++)); do
    case $((round % 2)) in
        1) order="rm trash" ;;
        0) order="trash rm" ;;
    esac
    for who in $order; do
        # Each tree is made and written out right before its removal, so
        # both removals start from the same state of the disk.
        make_tree "$work/$who"
        sync
        case $who in
            trash) line=$(timed "$driver" trash "$work/trash") ;;
            rm) line=$(timed rm -rf "$work/rm") ;;
        esac
        sync  # the next removal starts with nothing of this one still being written
        if [ -e "$work/$who" ]; then echo "round $round: $who left the tree behind" >&2; exit 1; fi
        if ! intact; then echo "round $round: $who emptied the link's target" >&2; exit 1; fi
        if [ "$who" = trash ]; then
            kept=$(find "$trash/files/trash" -type f | wc -l)
            if [ "$kept" != "$files" ] || [ ! -L "$trash/files/trash/area0/shared-link" ]; then
                echo "round $round: the trash holds $kept of $files files" >&2; exit 1
            fi
            rm -rf "$trash/files/trash" "$trash/info/trash.trashinfo"
            sync
        fi
        results+=("$round $who $line")
    done
done

command="bench/remove_tree.sh -b $build -n $files -r $rounds -d $parent"
fs_type=$(df --output=fstype "$work" | tail -1)
printf '%s\n' "${results[@]}" | /usr/bin/python3 -c '
import statistics, sys
rows = [l.split() for l in sys.stdin if l.strip()]
command, files, fs_type = sys.argv[1], int(sys.argv[2]), sys.argv[3]
by = {"rm": [], "trash": []}
names = {"rm": "rm -rf", "trash": "MoveToTrash"}
print(f"Removing a tree of {files:,} files in 1,111 folders ({fs_type}), `{command}`:\n")
print("| round | who | wall s | user s | sys s | the call alone, ms |")
print("| --- | --- | --- | --- | --- | --- |")
for rnd, who, wall, user, sys_, call in rows:
    by[who].append((float(wall), float(user) + float(sys_), float(call) if call != "-" else None))
    ms = f"{float(call) * 1000:.1f}" if call != "-" else "-"
    print(f"| {rnd} | {names[who]} | {wall} | {user} | {sys_} | {ms} |")
med = {w: [statistics.median(v[i] for v in by[w]) for i in (0, 1)] for w in by}
call = statistics.median(v[2] for v in by["trash"])
print()
print("| median | MoveToTrash | rm -rf | MoveToTrash / rm |")
print("| --- | --- | --- | --- |")
ratio = lambda a, b: f"{a / b:.2f}x" if b > 0 else "n/a"
for i, what in enumerate(["wall time (process)", "CPU time (user + sys)"]):
    t, r = med["trash"][i], med["rm"][i]
    print(f"| {what} | {t:.2f} s | {r:.2f} s | {ratio(t, r)} |")
print(f"| the call alone | {call * 1000:.2f} ms | - | |")
' "$command" "$files" "$fs_type"
