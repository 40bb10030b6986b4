#!/bin/bash
# Writes the seed disks of the GPT listing's fuzz target into corpus/: small
# GPT disks (a FAT12 partition and two without file system) intact, with a
# hybrid MBR and with damaged tables, and a plain MBR disk.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/corpus"
mkdir -p "$out"
sectors=256

poke() {  # image sector offset bytes(printf escapes)
    printf "$4" | dd of="$1" bs=1 seek=$(( $2 * 512 + $3 )) conv=notrunc status=none
}

make_gpt() {  # image
    rm -f "$1"
    truncate -s $(( sectors * 512 )) "$1"
    sfdisk --quiet "$1" <<'TABLE'
label: gpt
first-lba: 34
start=40, size=128, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7
start=168, size=20
start=188, size=20
TABLE
    mkfs.vfat -s 1 -f 1 -r 16 --offset 40 "$1" 64 >/dev/null 2>&1
}

make_gpt "$out/gpt-intact"
make_gpt "$out/gpt-hybrid-mbr"
# Entry 1: FAT12 over the first GPT partition, beside the protective entry.
poke "$out/gpt-hybrid-mbr" 0 462 '\x00\x00\x00\x00\x01\x00\x00\x00\x28\x00\x00\x00\x80\x00\x00\x00'
make_gpt "$out/gpt-primary-header-damaged"
poke "$out/gpt-primary-header-damaged" 1 72 '\x03'
make_gpt "$out/gpt-both-headers-damaged"
poke "$out/gpt-both-headers-damaged" 1 72 '\x03'
poke "$out/gpt-both-headers-damaged" $(( sectors - 1 )) 72 '\x03'

rm -f "$out/mbr-only"
truncate -s $(( sectors * 512 )) "$out/mbr-only"
echo 'start=40, size=128, type=1' | sfdisk --quiet "$out/mbr-only"
mkfs.vfat -s 1 -f 1 -r 16 --offset 40 "$out/mbr-only" 64 >/dev/null 2>&1
