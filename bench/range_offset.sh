#!/bin/bash
# The range pass over the same partition bytes at sector 63 (disks
# partitioned before 2010) and at sector 2048, timed in interleaved pairs.
# Usage: bench/range_offset.sh BUILD_DIR [MEBIBYTES] [PAIRS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/interleaved.sh"
build=${1:?usage: range_offset.sh BUILD_DIR [MEBIBYTES] [PAIRS]}
size=${2:-256}
pairs=${3:-9}
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data/out"
part="$data/diskmix-$size.img"
[ -f "$part" ] || "$build/bench/make_corpus_image" "$part" "$size"
sectors=$((size * 2048))
for start in 63 2048; do
    image="$data/partition-at-$start-$size.img"
    [ -f "$image" ] && continue
    truncate -s $(((start + sectors + 2048) * 512)) "$image"
    echo "start=$start, size=$sectors, type=6" | sfdisk --quiet "$image"
    dd if="$part" of="$image" bs=512 seek="$start" conv=notrunc status=none
done
recover="$build/cli/dravik-recover"
range() { echo "$recover range --item 'FAT16 Disk 1 on Hard Disk 1' --dest $data/out --yes $data/partition-at-$1-$size.img"; }
interleaved_pairs "$pairs" "$(range 2048)" "$(range 63)" "rm -f $data/out/recoveredtxt.txt $data/out/recoveredword.doc"
