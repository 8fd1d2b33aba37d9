#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs the profile document fuzzer.
#   fuzz.sh [SECONDS]   run for SECONDS (default 60); the corpus grows in fuzz-corpus/ (git-ignored)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNORVANE_FUZZ=ON >/dev/null
cmake --build "$root/build-fuzz" --target profile_document_fuzzer default_data

corpus="$root/fuzz-corpus/profile_document"
mkdir -p "$corpus"
# Seed with the shipped default profile so the fuzzer starts from a real document.
cp -n "$root/build-fuzz/bin/DefaultData/keyboard.Json" "$corpus/" 2>/dev/null || true

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/build-fuzz/bin/profile_document_fuzzer" -max_total_time="$seconds" -max_len=20000 \
  -artifact_prefix="$root/fuzz-corpus/" "$corpus"
