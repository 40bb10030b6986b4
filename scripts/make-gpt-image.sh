#!/bin/bash
# Builds a disk with a GUID partition table, as the tests need it: a FAT16
# partition holding a short letter with CR LF line ends, an ext4 partition
# and one without a file system, in that table order.
# Usage: make-gpt-image.sh [--far] IMAGE
# (--far: a sparse image of just over 2 TiB whose FAT16 partition starts past
# sector 2^32, while the other two stay at the front.)
set -euo pipefail
far=no
if [ "${1:-}" = --far ]; then far=yes; shift; fi
image=${1:?usage: make-gpt-image.sh [--far] IMAGE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fat_start=2048
sectors=32768
if [ "$far" = yes ]; then
    fat_start=$(( (1 << 32) + 2048 ))
    sectors=$(( (1 << 32) + 16384 ))
fi

rm -f "$image"
truncate -s $(( sectors * 512 )) "$image"
sfdisk --quiet "$image" <<TABLE
label: gpt
start=$fat_start, size=8192, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7
start=10240, size=8192, type=0FC63DAF-8483-4772-8E79-3D69D8477DE4
start=18432, size=2048, type=0FC63DAF-8483-4772-8E79-3D69D8477DE4
TABLE

mkfs.vfat -F 16 -s 1 --offset "$fat_start" -n GPTFAT "$image" 4096 2>&1 |
    grep -v -e "^mkfs.fat" -e "block count mismatch" >&2 || true
mkfs.ext4 -q -F -E offset=$(( 10240 * 512 )) "$image" 4096k

cat > "$work/ledger.txt" <<'TEXT'
Harvest ledger of the upper terraces.
The grain store is full this year and the last cart came down from the hill on Friday.
Olive oil pressed: forty jars. Wine casks sealed: twelve. The mill wheel needs a new axle
before the autumn rains, and the carpenter from the village has promised to look at it.
The east wall of the orchard fell in the storm of March; the stones are stacked by the gate
and the new wall will be built in the dry weeks of summer. Two goats were sold at the fair.
The well on the lower field gives clear water again since the pump was mended. Seed for the
next year is kept in the loft in sealed barrels, away from the mice and the damp.
Accounts were checked by the steward on the last day of the month and found in order.
TEXT
mcopy -t -i "$image@@$(( fat_start * 512 ))" "$work/ledger.txt" ::ledger.txt
