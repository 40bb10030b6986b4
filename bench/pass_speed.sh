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
hyperfine --warmup 2 --runs 10 --export-markdown "$data/pass_speed.md" --export-json "$data/pass_speed.json" \
    --command-name "dd direct 1M" "dd if=$image iflag=direct bs=1M of=/dev/null status=none" \
    --command-name "cat (page cache)" "cat $image > /dev/null" \
    --prepare "rm -f $data/out/recoveredtxt.txt $data/out/recoveredword.doc" \
    --command-name "dravik-recover safe" "$recover safe --disk 0 --dest $data/out --yes $image > /dev/null 2>&1"
cat "$data/pass_speed.md"
# Means in the order of the commands above: dd, cat, the pass.
grep -o '"mean": [0-9.e+-]*' "$data/pass_speed.json" | awk '{ m[NR] = $2 }
    END { printf "pass / dd: %.2f   pass / cat: %.2f\n", m[3] / m[1], m[3] / m[2] }'
