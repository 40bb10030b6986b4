#!/bin/bash
# The thorough pass of two builds over the same images must write the same
# bytes: index.tsv, small-runs.txt and every run file. Used to check that a
# faster scanner changes nothing of its output.
# Usage: bench/thorough_identical.sh OLD_RECOVER NEW_RECOVER IMAGE...
set -euo pipefail
old=${1:?usage: thorough_identical.sh OLD_RECOVER NEW_RECOVER IMAGE...}
new=${2:?usage: thorough_identical.sh OLD_RECOVER NEW_RECOVER IMAGE...}
shift 2
[ $# -gt 0 ] || { echo "usage: thorough_identical.sh OLD_RECOVER NEW_RECOVER IMAGE..." >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/var/tmp}/thorough-identical.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
for image in "$@"; do
    for side in old new; do
        mkdir -p "$work/$side"
        rm -rf "${work:?}/$side"/*
        recover=$old
        [ "$side" = new ] && recover=$new
        "$recover" safe --thorough --disk 0 --dest "$work/$side" --yes "$image" > /dev/null 2>&1
    done
    # diff -r compares every file's bytes and reports files on one side only.
    if diff -r -q "$work/old" "$work/new" > "$work/diff.txt"; then
        echo "identical: $image ($(find "$work/new" -type f | wc -l) files, $(du -sb "$work/new" | cut -f1) bytes)"
    else
        echo "DIFFERENT: $image"
        head -20 "$work/diff.txt"
        status=1
    fi
done
exit $status
