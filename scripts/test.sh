#!/usr/bin/env bash
# Sets up the machine, builds and runs every test.
#   test.sh             normal build in build/
#   test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

build_dir="$root/build"
cmake_args=()
if [[ ${1:-} == --sanitize ]]; then
  build_dir="$root/build-sanitize"
  cmake_args+=(-DNORVANE_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
bash "$root/scripts/build.sh" "$build_dir" "${cmake_args[@]}"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
