#!/bin/bash
# Peak memory of the thorough pass over a 4 GiB image: the mixed corpus in
# its first and last 256 MiB, zeros between. Usage: bench/thorough_memory.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: thorough_memory.sh BUILD_DIR}
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data/thorough"
corpus="$data/corpus-256.img"
[ -f "$corpus" ] || "$build/bench/make_corpus_image" "$corpus" 256
image="$data/mixed-4g.img"
rm -f "$image"
truncate -s 4G "$image"
dd if="$corpus" of="$image" bs=1M conv=notrunc status=none
dd if="$corpus" of="$image" bs=1M seek=3840 conv=notrunc status=none
rm -rf "$data/thorough"/*
/usr/bin/time -f "thorough: peak RSS %M KiB, wall %e s" \
    "$build/cli/dravik-recover" safe --thorough --disk 0 --dest "$data/thorough" --yes "$image" 2>&1 >/dev/null | tail -1
/usr/bin/time -f "classic:  peak RSS %M KiB, wall %e s" \
    "$build/cli/dravik-recover" safe --disk 0 --dest "$data/thorough" --yes "$image" 2>&1 >/dev/null | tail -1
rm -f "$image"
