#!/usr/bin/env bash
# Sets up the machine, builds and runs every test.
#   test.sh                    normal build in build/
#   test.sh --sanitize         AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
#   test.sh --thread-sanitize  ThreadSanitizer build in build-tsan/, running the tests of the
#                              Qt-free core (label "core"): Qt is not built for the checker, so
#                              hand-offs through its event queue would be reported as races
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

build_dir="$root/build"
cmake_args=()
ctest_args=()
case ${1:-} in
  --sanitize)
    build_dir="$root/build-sanitize"
    cmake_args+=(-DNORVANE_SANITIZE=ON)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt"
    ;;
  --thread-sanitize)
    build_dir="$root/build-tsan"
    cmake_args+=(-DNORVANE_THREAD_SANITIZE=ON)
    ctest_args+=(-L core)
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
  "") ;;
  *)
    echo "usage: test.sh [--sanitize | --thread-sanitize]" >&2
    exit 2
    ;;
esac
bash "$root/scripts/build.sh" "$build_dir" "${cmake_args[@]}"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "${ctest_args[@]}"
