#!/bin/bash
# scripts/screenshots on this build: every picture it promises is written
# as a PNG of the window's size or more. Skipped (77) without Xvfb.
set -euo pipefail
root=$1
build=$2
command -v Xvfb >/dev/null || { echo "no Xvfb"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ORLAMO_BUILD_DIR=$build ORLAMO_SKIP_BUILD=1 bash "$root/scripts/screenshots" --language 2 "$out" >/dev/null
status=0
for name in splash 1-destination 2-mode 3-drives 4-start-question 5-pass 6-report 7-language-menu 8-about \
            9-small-about 10-thorough-mode 11-thorough-drives 12-thorough-report \
            help-fr-text help-fr-picture help-e-text help-e-picture; do
    file="$out/$name.png"
    if [ ! -s "$file" ] || [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
        echo "missing or not a PNG: $name.png"
        status=1
        continue
    fi
    # Width and height from the PNG header: at least the size of the window
    # shown, Dravik's 601 x 245 or the help viewer's 516 x 367.
    min_width=601 min_height=245
    case $name in help-*) min_width=516 min_height=367 ;; esac
    width=$(( 0x$(od -An -tx1 -j16 -N4 "$file" | tr -d ' \n') ))
    height=$(( 0x$(od -An -tx1 -j20 -N4 "$file" | tr -d ' \n') ))
    if [ "$width" -lt "$min_width" ] || [ "$height" -lt "$min_height" ]; then
        echo "$name.png is only ${width}x${height}"
        status=1
    fi
done
# The second window's mode page has Thorough mode ticked, not normal mode.
if cmp -s "$out/2-mode.png" "$out/10-thorough-mode.png"; then
    echo "10-thorough-mode.png shows the mode page as 2-mode.png does"
    status=1
fi
exit "$status"
