#!/bin/bash
# What reading documents costs a thorough pass: over the generator's image
# of office files, PDFs, gzip logs, RTF, HTML and mail laid out as a file
# system lays them (512 MiB by default), the thorough pass with its
# document readers against the same pass with --no-documents, in
# interleaved pairs; prints both medians and their ratio. Then the same
# over an image full of forged headers (zip and gzip headers claiming huge
# sizes, deflate bombs, %PDF- with endless streams), with the peak memory
# of the pass.
# Usage: bench/documents_speed.sh BUILD_DIR [MEBIBYTES] [PAIRS]
set -euo pipefail
build=${1:?usage: documents_speed.sh BUILD_DIR [MEBIBYTES] [PAIRS]}
size=${2:-512}
pairs=${3:-5}
here=$(dirname "$0")
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
recover=$(find "$build" -name dravik-recover -type f | head -n 1)
[ -n "$recover" ] || { echo "no dravik-recover under $build" >&2; exit 1; }
mkdir -p "$data"
image="$data/documents-$size-1.img"
[ -f "$image" ] || python3 "$here/recall/make_document_image.py" "$image" "$size" "$data/documents-$size-1.json" --seed 1
hostile="$data/hostile-$size.img"
[ -f "$hostile" ] || python3 "$here/recall/make_hostile_image.py" "$hostile" "$size"

# Seconds of one pass; the destination is emptied first.
run() {
    local dest="$data/speed-dest"
    rm -rf "$dest"
    mkdir -p "$dest"
    local start end
    start=$(date +%s.%N)
    "$recover" safe --thorough "$@" --disk 0 --dest "$dest" --yes > /dev/null 2>&1
    end=$(date +%s.%N)
    awk "BEGIN { print $end - $start }"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

compare() {
    local img=$1 with=() without=()
    run "$img" > /dev/null  # the image into the page cache
    for _ in $(seq "$pairs"); do
        with+=("$(run "$img")")
        without+=("$(run --no-documents "$img")")
    done
    local a b
    a=$(printf '%s\n' "${with[@]}" | median)
    b=$(printf '%s\n' "${without[@]}" | median)
    printf '%s: with documents %.3f s, without %.3f s, ratio %.3f\n' "$(basename "$img")" "$a" "$b" \
        "$(awk "BEGIN { print $a / $b }")"
}

compare "$image"
compare "$hostile"
dest="$data/speed-dest"
rm -rf "$dest" && mkdir -p "$dest"
/usr/bin/time -f 'peak memory over the hostile image: %M KiB' \
    "$recover" safe --thorough --disk 0 --dest "$dest" --yes "$hostile" > /dev/null
