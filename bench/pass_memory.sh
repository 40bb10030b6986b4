#!/bin/bash
# Peak memory of the whole-disk pass over a 4 GiB sparse image.
# Usage: bench/pass_memory.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: pass_memory.sh BUILD_DIR}
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data/out"
image="$data/sparse-4g.img"
rm -f "$image"
truncate -s 4G "$image"
/usr/bin/time -f "peak RSS: %M KiB, wall: %e s" \
    "$build/cli/dravik-recover" safe --disk 0 --dest "$data/out" --yes "$image" 2>&1 >/dev/null | tail -1
rm -f "$image"
