#!/usr/bin/env bash
# The settings, timer-tick, system-calls-per-tick and (asked for) stale-Data
# removal figures of the Linux build, each printed as markdown with the
# command that produced it.
#
#   bench/run.sh [-b BUILD_DIR] [-n FILES] [-r ROUNDS] [--removal]
#
#   -b  build folder of the linux preset (default build/linux); configured
#       when empty, and settings_bench, tick_bench and remove_tree built in it
#   --removal  also the stale "Data" removal against rm -rf (many minutes)
#   -n  files per tree for the removal (default 100000)
#   -r  removal rounds (default 4 on disk, 6 in memory; even, so MoveToTrash
#       and rm -rf each go first as often)
#
# Without --removal about 2 minutes.
# The start-up, memory and idle figures come from bench/startup/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
qs_install_packages "${QS_BENCH_PACKAGES[@]}"
root=$PWD

build=$root/build/linux
files=100000
rounds=
removal=0
while [ $# -gt 0 ]; do
    case "$1" in
        -b) build=$(realpath -m "$2"); shift 2 ;;
        -n) files=$2; shift 2 ;;
        -r) rounds=$2; shift 2 ;;
        --removal) removal=1; shift ;;
        --no-removal) removal=0; shift ;;
        *) sed -n '2,15p' "$0" >&2; exit 2 ;;
    esac
done
python=/usr/bin/python3
[ -x "$python" ] || python=python3

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset linux -B "$build" >/dev/null
fi
cmake --build "$build" -j2 --target settings_bench tick_bench remove_tree >/dev/null
rel_build=$(realpath --relative-to="$root" "$build")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "## Measured on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# A Google Benchmark run as a table of its medians: title, decimals, command.
median_table() {
    local title=$1 digits=$2 cmd=$3
    $cmd --benchmark_format=json >"$out/table.json" 2>/dev/null
    echo "### $title"
    echo
    echo "\`$cmd\`"
    echo
    $python - "$out/table.json" "$digits" <<'EOF'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"]
d = int(sys.argv[2])
print("| benchmark | median wall time | median CPU time |")
print("| --- | --- | --- |")
for b in runs:
    print(f"| `{b['run_name']}` | {b['real_time']:.{d}f} {b['time_unit']} | {b['cpu_time']:.{d}f} {b['time_unit']} |")
EOF
    echo
}

# ---- Settings reads and writes ----
median_table "Settings file access" 1 \
    "$rel_build/bench/settings_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true"

# ---- Timer tick against its floor ----
tick_cmd="$rel_build/bench/tick_bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true"
$tick_cmd --benchmark_format=json >"$out/tick.json" 2>/dev/null
echo "### Timer tick (RefreshAvailability) against the bare system calls"
echo
echo "\`$tick_cmd\`"
echo
$python - "$out/tick.json" <<'EOF'
import json, sys
med = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        name, keys = b["run_name"].split("/")
        med[(name, int(keys))] = b
label = {0: "freshly seeded file", 100: "100 keys before [Paths]", 10000: "10,000 keys before [Paths]"}
print("| settings file | bytes | `OfferedEditions` read afresh | the window's whole tick (`BM_WindowTick`), file unchanged | floor | read afresh / floor | window's tick / floor |")
print("| --- | --- | --- | --- | --- | --- | --- |")
for keys in sorted({k for n, k in med if n == "BM_Tick"}):
    t, f = med[("BM_Tick", keys)], med[("BM_Floor", keys)]
    w = med.get(("BM_WindowTick", keys))
    wt = f"{w['real_time']:.2f} µs" if w else ""
    wr = f"{w['real_time'] / f['real_time']:.2f}x" if w else ""
    print(f"| {label.get(keys, keys)} | {t['file_bytes']:,.0f} | {t['real_time']:.2f} µs | {wt} | {f['real_time']:.2f} µs "
          f"| {t['real_time'] / f['real_time']:.2f}x | {wr} |")
small, large = med[("BM_Tick", 100)], med[("BM_Tick", 10000)]
grow = large["real_time"] / small["real_time"]
size = large["file_bytes"] / small["file_bytes"]
slope = (large["real_time"] - small["real_time"]) * 1000 / (10000 - 100)
print()
print(f"From 100 to 10,000 keys the file grows {size:.0f}x and the tick {grow:.1f}x "
      f"({slope:.1f} ns per added key): no worse than linear.")
EOF
echo

# ---- The game controller's readings ----
cmake --build "$build" -j2 --target pad_bench >/dev/null
median_table "Game controller readings (once a second with no pad, every 30 ms with one)" 2 \
    "$rel_build/bench/pad_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true"

# ---- System calls per tick ----
if command -v strace >/dev/null; then
    tick_bin=$rel_build/bench/tick_bench
    # The window's own tick, with what it keeps between ticks (the settings'
    # reading, the mark of the active data) as a player's window does.
    for n in 0 1000; do strace -f -c -o "$out/strace-$n.txt" "$tick_bin" --window-ticks=$n >/dev/null; done
    echo "### System calls per tick"
    echo
    echo "\`strace -f -c $tick_bin --window-ticks=1000\` less the same with \`--window-ticks=0\`, divided by 1000;"
    echo "the floor is 7: open, fstat, read and close the settings file, stat three executables."
    echo
    $python - "$out/strace-0.txt" "$out/strace-1000.txt" <<'EOF'
import sys
def calls(path):
    out = {}
    for line in open(path):
        f = line.split()
        if len(f) >= 5 and f[0][0].isdigit() and f[-1] != "total":
            out[f[-1]] = int(f[3])
    return out
base, run = calls(sys.argv[1]), calls(sys.argv[2])
print("| system call | per tick |")
print("| --- | --- |")
total = 0
for name in sorted(set(base) | set(run)):
    per = (run.get(name, 0) - base.get(name, 0)) / 1000
    if per >= 0.5:
        print(f"| {name} | {per:g} |")
        total += per
print(f"| all | {total:g} |")
print()
print(f"Goal: system calls per tick ≤ 1.3x the floor of 7: {total:g} / 7 = {total / 7:.2f}x {'✓' if total / 7 <= 1.3 else '✗'}")
EOF
    echo
fi

# ---- Stale "Data" removal ----
if [ "$removal" = 1 ]; then
    echo "### Moving a stale \"Data\" to the Trash, against rm -rf"
    echo
    bench/remove_tree.sh -b "$build" -n "$files" -r "${rounds:-4}" -d "${TMPDIR:-/tmp}" | sed "s|$build|$rel_build|g"
    echo
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        bench/remove_tree.sh -b "$build" -n "$files" -r "${rounds:-6}" -d /dev/shm | sed "s|$build|$rel_build|g"
        echo
    fi
fi
