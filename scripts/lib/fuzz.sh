#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, ASan and UBSan) and runs
# each one from a fresh copy of its seed corpus, in the build folder.
#
#   scripts/lib/fuzz.sh                  a short run: 20000 inputs per target, fixed seed
#   scripts/lib/fuzz.sh --runs N         N inputs per target
#   scripts/lib/fuzz.sh --seconds S      S seconds per target, random seed (a long run)
#
# Targets run one after another, one process each. Exits non-zero when a
# target crashes, hangs or breaks its property; the input that did it is kept
# in build/fuzz/artifacts/<target>/. No network is needed.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=20000
seconds=
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        *) echo "usage: $0 [--runs N | --seconds S]" >&2; exit 2 ;;
    esac
done

build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

# target, seed corpus, dictionary
targets=(
    "ini_text_fuzz tests/fuzz/corpus/ini tests/fuzz/ini.dict"
    "ini_file_fuzz tests/fuzz/corpus/ini tests/fuzz/ini.dict"
    "wine_registry_fuzz tests/fuzz/corpus/wine_registry tests/fuzz/wine_registry.dict"
    "tool_config_fuzz tests/fuzz/corpus/tool_config tests/fuzz/tool_config.dict"
)

# The targets' scratch files, removed even after a crash.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )/qs-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export QS_FUZZ_TMP=$scratch

if [ -n "$seconds" ]; then
    limit=(-max_total_time="$seconds")
else
    limit=(-runs="$runs" -seed=1)
fi

failed=0
summary=()
for entry in "${targets[@]}"; do
    read -r name seeds dict <<<"$entry"
    corpus=$build/corpus/$name
    artifacts=$build/artifacts/$name
    log=$build/$name.log
    rm -rf "$corpus" "$artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp "$seeds"/* "$corpus"/
    echo "== $name (${limit[*]})"
    if "$build/tests/fuzz/$name" "${limit[@]}" -max_len=8192 -timeout=10 -dict="$dict" \
        -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        result=ok
    else
        result=FAILED
        failed=1
        grep -E 'property broken|ERROR:|SUMMARY:' "$log" || tail -20 "$log"
        for input in "$artifacts"/*; do
            [ -e "$input" ] && echo "reproduce: $build/tests/fuzz/$name $input"
        done
    fi
    final_stat() { { grep -m1 "^stat::$1:" "$log" || true; } | awk '{print $2}'; }
    last_count() { { grep -E '^#[0-9]+' "$log" || true; } | { grep -o "$1: [0-9]*" || true; } | tail -1; }
    coverage=$(last_count cov)
    features=$(last_count ft)
    summary+=("$name: $result, $(final_stat number_of_executed_units) inputs, $(final_stat average_exec_per_sec) exec/s, ${coverage:-cov: ?}, ${features:-ft: ?}, corpus $(ls "$corpus" | wc -l) files, peak RSS $(final_stat peak_rss_mb) MB")
done

echo
printf '%s\n' "${summary[@]}"
exit $failed
