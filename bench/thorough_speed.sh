#!/bin/bash
# The thorough pass beside the classic whole-disk pass over the same image
# of the mixed corpus (512 MiB by default), timed with hyperfine in one run;
# then the time it takes only to write files like the thorough pass's (the
# same names and sizes), the least any pass with that output can take.
# With --no-zeros the image has no sector of zeros, as a disk that was full.
# Usage: bench/thorough_speed.sh BUILD_DIR [MEBIBYTES [--no-zeros]]
set -euo pipefail
build=${1:?usage: thorough_speed.sh BUILD_DIR [MEBIBYTES [--no-zeros]]}
size=${2:-512}
kind=${3:-}
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data/classic" "$data/thorough"
if [ "$kind" = --no-zeros ]; then
    image="$data/corpus-no-zeros-$size.img"
    [ -f "$image" ] || "$build/bench/make_corpus_image" "$image" "$size" --no-zeros
else
    image="$data/corpus-$size.img"
    [ -f "$image" ] || "$build/bench/make_corpus_image" "$image" "$size"
fi
recover="$build/cli/dravik-recover"
hyperfine --warmup 1 --runs 5 --export-markdown "$data/thorough_speed.md" --export-json "$data/thorough_speed.json" \
    --command-name "classic safe" \
    --prepare "rm -rf $data/classic/* $data/thorough/*" \
    "$recover safe --disk 0 --dest $data/classic --yes $image > /dev/null 2>&1" \
    --command-name "thorough safe" \
    --prepare "rm -rf $data/classic/* $data/thorough/*" \
    "$recover safe --thorough --disk 0 --dest $data/thorough --yes $image > /dev/null 2>&1"
# hyperfine's prepare step emptied the folder before the last run, which
# left the thorough pass's files in it.
for run in 1 2 3 4 5; do
    rm -rf "$data/like"
    "$build/bench/write_like_files" "$data/thorough" "$data/like"
done | tee "$data/write_like_files.txt"
rm -rf "$data/like"
cat "$data/thorough_speed.md"
files=$(awk '{ print $(NF - 1) }' "$data/write_like_files.txt" | sort -g | sed -n 3p)
grep -o '"mean": [0-9.e+-]*' "$data/thorough_speed.json" | awk -v files="$files" '{ m[NR] = $2 }
    END { printf "thorough / classic: %.2f\nwriting the same files alone (median of 5): %.3f s, %.2f x classic\n",
          m[2] / m[1], files, files / m[1] }'
