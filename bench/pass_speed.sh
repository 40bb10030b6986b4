#!/bin/bash
# The whole-disk pass over an image of shuffled disk sectors (half text of
# several kinds, half binary and zero), timed in interleaved pairs with
# reading the same image with dd (direct I/O, 1 MiB requests), then with
# reading it the way the pass reads and nothing else (read_alone): the
# pass's own reads can be faster than dd's.
# Usage: bench/pass_speed.sh BUILD_DIR [MEBIBYTES] [PAIRS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/interleaved.sh"
build=${1:?usage: pass_speed.sh BUILD_DIR [MEBIBYTES] [PAIRS]}
size=${2:-512}
pairs=${3:-9}
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data/out"
image="$data/diskmix-$size.img"
[ -f "$image" ] || "$build/bench/make_corpus_image" "$image" "$size"
recover="$build/cli/dravik-recover"
pass="$recover safe --disk 0 --dest $data/out --yes $image"
clear="rm -f $data/out/recoveredtxt.txt $data/out/recoveredword.doc"
interleaved_pairs "$pairs" "dd if=$image iflag=direct bs=1M of=/dev/null status=none" "$pass" "$clear"
interleaved_pairs "$pairs" "$build/bench/read_alone $image" "$pass" "$clear"
