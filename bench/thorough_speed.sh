#!/bin/bash
# The thorough pass beside the classic whole-disk pass over the same image
# of the mixed corpus (512 MiB by default), timed with hyperfine in one run.
# Usage: bench/thorough_speed.sh BUILD_DIR [MEBIBYTES]
set -euo pipefail
build=${1:?usage: thorough_speed.sh BUILD_DIR [MEBIBYTES]}
size=${2:-512}
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data/classic" "$data/thorough"
image="$data/corpus-$size.img"
[ -f "$image" ] || "$build/bench/make_corpus_image" "$image" "$size"
recover="$build/cli/dravik-recover"
hyperfine --warmup 1 --runs 5 --export-markdown "$data/thorough_speed.md" --export-json "$data/thorough_speed.json" \
    --command-name "classic safe" \
    --prepare "rm -rf $data/classic/* $data/thorough/*" \
    "$recover safe --disk 0 --dest $data/classic --yes $image > /dev/null 2>&1" \
    --command-name "thorough safe" \
    --prepare "rm -rf $data/classic/* $data/thorough/*" \
    "$recover safe --thorough --disk 0 --dest $data/thorough --yes $image > /dev/null 2>&1"
cat "$data/thorough_speed.md"
grep -o '"mean": [0-9.e+-]*' "$data/thorough_speed.json" | awk '{ m[NR] = $2 }
    END { printf "thorough / classic: %.2f\n", m[2] / m[1] }'
