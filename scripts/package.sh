#!/usr/bin/env bash
# Builds the Debian package: a Release build of the program (without tests) in build-package/,
# then cpack. The package lands in build-package/: sudo apt install ./build-package/norvane-rt-c350_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build_dir="$root/build-package"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target installed_files
cd "$build_dir"
cpack -G DEB
