#!/bin/bash
# How much the disk's own read speed depends on free cores: dd over an
# image alone, beside dd while two busy loops keep every core of a 2-core
# machine occupied, in interleaved pairs. On a virtual machine whose disk
# is served by the host's processors the second is slower even at
# real-time priority; a pass that classifies on both cores meets the same.
# Usage: bench/read_under_load.sh BUILD_DIR [MEBIBYTES] [PAIRS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/interleaved.sh"
build=${1:?usage: read_under_load.sh BUILD_DIR [MEBIBYTES] [PAIRS]}
size=${2:-512}
pairs=${3:-9}
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data"
image="$data/diskmix-$size.img"
[ -f "$image" ] || "$build/bench/make_corpus_image" "$image" "$size"
read_image="dd if=$image iflag=direct bs=1M of=/dev/null status=none"
busy='sh -c "while :; do :; done"'
interleaved_pairs "$pairs" "$read_image" \
    "$busy & $busy & $read_image; kill %1 %2"
