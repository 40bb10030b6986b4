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

# Disks built around fuzzed entries (first byte odd): 8 bytes of size, the
# entry count, damage flags, then 128-byte entries.
le64() {  # value: 8 little-endian bytes as printf escapes
    local v=$1 s="" i
    for i in 0 1 2 3 4 5 6 7; do s="$s\\x$(printf %02x $(( (v >> (8 * i)) & 255 )))"; done
    printf '%s' "$s"
}
entry() {  # first last: a used entry with a basic-data type
    printf '\xa2\xa0\xd0\xeb\xe5\xb9\x33\x44\x87\xc0\x68\xb6\xb7\x26\x99\xc7'
    printf '\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10'
    printf "$(le64 "$1")$(le64 "$2")"
    head -c 80 /dev/zero
}
built() {  # file size-selector count damage, entries on stdin
    { printf '\x01'; printf "$(le64 "$2")"; printf "\\x$(printf %02x "$3")\\x$(printf %02x "$4")"; cat; } > "$out/$1"
}
{ entry 40 59; entry 60 79; entry 80 200; } | built built-three-entries-one-past-the-end 0 3 0
{ entry 40 59; entry 60 79; } | built built-primary-header-damaged 0 2 1
{ entry 40 59; } | built built-both-headers-damaged 0 1 3
# A disk of 2^33 sectors: a partition past 2^32, one longer than 2^32.
{ entry $(( (1 << 32) + 100 )) $(( (1 << 32) + 8291 )); entry 2048 $(( (1 << 32) + 4096 )); } |
    built built-far-and-long 8589934592 2 0
