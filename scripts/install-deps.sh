#!/bin/sh
# Installs the Debian 12 packages the build and the demo need, when missing; with the
# argument "test", also those that only the tests use (the package test's debhelper and
# lintian). Installing needs root or sudo; without either it names the packages and stops.
# Usage: scripts/install-deps.sh [test]
set -eu
packages="cmake make g++ clang libclang-rt-14-dev binutils pkg-config
qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5svg5 libxcb1-dev
openssl ca-certificates python3 libbenchmark-dev llvm-14 zlib1g-dev dpkg-dev file"
if [ "${1:-}" = test ]; then
    packages="$packages build-essential debhelper lintian"
fi
missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    {
        echo "install-deps: these Debian packages are missing:$missing"
        echo "install-deps: installing them needs root or sudo; as root, run:"
        echo "  apt-get update && apt-get install -y --no-install-recommends$missing"
    } >&2
    exit 1
fi
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
