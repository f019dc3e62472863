#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 60]
# New inputs go to a scratch corpus; the seeds under fuzz/corpus stay as they are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMSEL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DTAMSEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/crash-*
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
for target in base64 decode_utf8 url_encode de_unicode page_scrape extraction; do
    mkdir -p "$scratch/$target"
    seeds=()
    [[ -d "$root/fuzz/corpus/$target" ]] && seeds=("$root/fuzz/corpus/$target")
    echo "== fuzz_$target for ${seconds}s"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 \
        -artifact_prefix="$build/crash-$target-" "$scratch/$target" "${seeds[@]}" 2>&1 |
        grep -E '^(stat::number_of_executed_units|stat::peak_rss|==|SUMMARY|property failed|.*ERROR)' || true
    if ls "$build"/crash-"$target"-* >/dev/null 2>&1; then
        echo "fuzz_$target found a failing input: $(ls "$build"/crash-"$target"-*)"
        exit 1
    fi
done
