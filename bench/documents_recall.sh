#!/bin/bash
# Text recall of the thorough pass, kind by kind, over a generated disk of
# office documents, PDFs, gzip logs, RTF, HTML and mail in six languages
# (256 MiB by default), each whole, deleted, fragmented, split, cut or
# dented. Extra arguments go to the scorer (--json, --missed N).
# Usage: bench/documents_recall.sh BUILD_DIR [MEBIBYTES] [SEED] [SCORER OPTIONS]
set -euo pipefail
build=${1:?usage: documents_recall.sh BUILD_DIR [MEBIBYTES] [SEED] [SCORER OPTIONS]}
size=${2:-256}
seed=${3:-1}
shift $(( $# < 3 ? $# : 3 ))
here=$(dirname "$0")
data=${ORLAMO_BENCH_DATA:-/var/tmp/orlamo-bench}
recover=$(find "$build" -name dravik-recover -type f | head -n 1)
[ -n "$recover" ] || { echo "no dravik-recover under $build" >&2; exit 1; }
image="$data/documents-$size-$seed.img"
manifest="$data/documents-$size-$seed.json"
dest="$data/documents-thorough"
mkdir -p "$data"
[ -f "$manifest" ] && [ -f "$image" ] ||
    python3 "$here/recall/make_document_image.py" "$image" "$size" "$manifest" --seed "$seed"
rm -rf "$dest"
mkdir -p "$dest"
"$recover" safe --thorough --disk 0 --dest "$dest" --yes "$image" > /dev/null 2>&1
python3 "$here/recall/score_documents.py" "$manifest" "$dest" "$@"
