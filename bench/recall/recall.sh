#!/bin/bash
# Line recall and junk of the thorough pass beside the classic pass on the
# same generated damaged-table disk (64 MiB by default, a tenth of it
# documents and binary files).
# Usage: bench/recall/recall.sh BUILD_DIR [MEBIBYTES] [SEED]
set -euo pipefail
build=${1:?usage: recall.sh BUILD_DIR [MEBIBYTES] [SEED]}
size=${2:-64}
seed=${3:-1}
here=$(dirname "$0")
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
mkdir -p "$data/recall-classic" "$data/recall-thorough"
image="$data/damaged-$size-$seed.img"
manifest="$data/damaged-$size-$seed.json"
[ -f "$manifest" ] || python3 "$here/make_damaged_image.py" "$image" "$size" "$manifest" --seed "$seed" --share 10
recover="$build/cli/dravik-recover"
rm -rf "$data/recall-classic"/* "$data/recall-thorough"/*
"$recover" safe --disk 0 --dest "$data/recall-classic" --yes "$image" > /dev/null 2>&1
"$recover" safe --thorough --disk 0 --dest "$data/recall-thorough" --yes "$image" > /dev/null 2>&1
echo "classic:  $(python3 "$here/score_recall.py" "$manifest" "$data/recall-classic" | head -2 | tr '\n' ' ')"
echo "thorough: $(python3 "$here/score_recall.py" "$manifest" "$data/recall-thorough" --missed 10)"
