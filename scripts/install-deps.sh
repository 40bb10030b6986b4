#!/bin/sh
# Installs what building, testing and the demo need on Debian 12.
# Only packages that are missing are installed, so a prepared machine skips apt.
#   install-deps.sh [packaging]   packaging: also what scripts/make-deb needs
set -eu
packages="cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev
libbenchmark-dev libcli11-dev libblkid-dev fdisk dosfstools mtools e2fsprogs
util-linux hyperfine time xvfb xauth libgl-dev fonts-dejavu-core python3 xcompmgr
desktop-file-utils clang libclang-rt-14-dev zlib1g-dev libexpat1-dev gddrescue"
if [ "${1:-}" = packaging ]; then
    packages="$packages dpkg-dev debhelper fakeroot lintian"
fi
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -q
# shellcheck disable=SC2086
$as_root apt-get install -y -q --no-install-recommends $missing
