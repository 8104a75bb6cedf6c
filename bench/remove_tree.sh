#!/usr/bin/env bash
# Removing a stale "Data": qs::RemoveFolderTree against rm -rf on an identical
# tree in the same file system, in alternating rounds; prints markdown.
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

# One timed removal: prints "wall user sys" in seconds.
timed() {
    local out=$work/time.txt
    /usr/bin/time -f "%e %U %S" -o "$out" "$@"
    cat "$out"
}

make_tree() { "$driver" make "$1" "$files" "$keep" >/dev/null; }

results=()
for ((round = 1; round <= rounds; round++)); do
    if ((round % 2)); then order="qs rm"; else order="rm qs"; fi
    for who in $order; do
        # Each tree is made and written out right before its removal, so
        # both removals start from the same state of the disk.
        make_tree "$work/$who"
        sync
        if [ "$who" = qs ]; then
            line=$(timed "$driver" remove "$work/qs")
        else
            line=$(timed rm -rf "$work/rm")
        fi
        sync  # the next removal starts with nothing of this one still being written
        if [ -e "$work/$who" ]; then echo "round $round: $who left the tree behind" >&2; exit 1; fi
        if ! intact; then echo "round $round: $who emptied the link's target" >&2; exit 1; fi
        results+=("$round $who $line")
    done
done

command="bench/remove_tree.sh -b $build -n $files -r $rounds -d $parent"
fs_type=$(df --output=fstype "$work" | tail -1)
printf '%s\n' "${results[@]}" | /usr/bin/python3 -c '
import statistics, sys
rows = [l.split() for l in sys.stdin if l.strip()]
command, files, fs_type = sys.argv[1], int(sys.argv[2]), sys.argv[3]
by = {"qs": [], "rm": []}
print(f"Removing a tree of {files:,} files in 1,111 folders ({fs_type}), `{command}`:\n")
print("| round | who | wall s | user s | sys s |")
print("| --- | --- | --- | --- | --- |")
for rnd, who, wall, user, sys_ in rows:
    by[who].append((float(wall), float(user) + float(sys_)))
    name = "RemoveFolderTree" if who == "qs" else "rm -rf"
    print(f"| {rnd} | {name} | {wall} | {user} | {sys_} |")
med = {w: (statistics.median(v[0] for v in by[w]), statistics.median(v[1] for v in by[w])) for w in by}
print()
print("| median | RemoveFolderTree | rm -rf | ratio |")
print("| --- | --- | --- | --- |")
for i, what in enumerate(["wall time", "CPU time (user + sys)"]):
    q, r = med["qs"][i], med["rm"][i]
    ratio = f"{q / r:.2f}x" if r > 0 else "n/a"
    print(f"| {what} | {q:.2f} s | {r:.2f} s | {ratio} |")
' "$command" "$files" "$fs_type"
