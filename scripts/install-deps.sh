#!/bin/sh
# Installs the Debian 12 packages the build, the demo and the tests need, when missing.
set -eu
packages="cmake make g++ clang libclang-rt-14-dev binutils pkg-config
qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5svg5
openssl ca-certificates python3 libbenchmark-dev llvm-14"
missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi
