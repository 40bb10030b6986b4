#!/bin/bash
# The whole-disk pass over a 1 GiB image of the mixed corpus, timed side by
# side with reading the image with dd (direct I/O, 1 MiB requests) and with
# cat from the page cache. Usage: bench/pass_speed.sh BUILD_DIR [MEBIBYTES]
set -euo pipefail
build=${1:?usage: pass_speed.sh BUILD_DIR [MEBIBYTES]}
size=${2:-1024}
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data/out"
image="$data/corpus-$size.img"
[ -f "$image" ] || "$build/bench/make_corpus_image" "$image" "$size"
recover="$build/cli/dravik-recover"
hyperfine --warmup 1 --runs 5 --export-markdown "$data/pass_speed.md" \
    --command-name "dd direct 1M" "dd if=$image iflag=direct bs=1M of=/dev/null status=none" \
    --command-name "cat (page cache)" "cat $image > /dev/null" \
    --command-name "dravik-recover safe" "$recover safe --disk 0 --dest $data/out --yes $image > /dev/null 2>&1"
cat "$data/pass_speed.md"
