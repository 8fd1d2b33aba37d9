#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a while, one after the
# other: every reader of files, packets and device replies the program takes from outside.
#   fuzz.sh [SECONDS [FUZZER...]]   SECONDS per fuzzer (default 60); all fuzzers unless named
# Corpora grow in fuzz-corpus/<fuzzer>/ (git-ignored), seeded from the shipped files and from
# fuzz_seed_writer. A crash, leak or time-out leaves its input in fuzz-corpus/<fuzzer>-crash-*
# (or -leak-, -timeout-) and makes the script exit with status 1 once every fuzzer has run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build="$root/build-fuzz"
corpora="$root/fuzz-corpus"

all_fuzzers=(profile_document settings_file language_config skin_document macro_store profile_list
  message_frame report_descriptor command_reply ctl_request language_texts openrgb_session)
if (($#)); then
  fuzzers=("$@")
else
  fuzzers=("${all_fuzzers[@]}")
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNORVANE_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzzers default_data

# Seeds: the shipped files each reader is made for, and the written seeds of the others.
seed() {
  local fuzzer=$1
  shift
  mkdir -p "$corpora/$fuzzer"
  local file
  for file in "$@"; do
    cp -n "$file" "$corpora/$fuzzer/shipped-$(basename "$file")" 2>/dev/null || true
  done
}
seed profile_document "$build/bin/DefaultData/keyboard.Json"
seed language_config "$root/DefaultData/Language.config"
seed skin_document $(find "$root/skin" -name '*.xml')
seed language_texts "$root"/skin/lan_*.xml
"$build/bin/fuzz_seed_writer" "$corpora"

# The largest input each fuzzer makes: room for its largest shipped seed.
max_len() {
  case $1 in
    profile_document | skin_document | language_texts) echo 24000 ;;
    *) echo 8192 ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for fuzzer in "${fuzzers[@]}"; do
  echo "=== $fuzzer: $seconds s"
  mkdir -p "$corpora/$fuzzer"
  if ! "$build/bin/${fuzzer}_fuzzer" -max_total_time="$seconds" -max_len="$(max_len "$fuzzer")" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$corpora/$fuzzer-" "$corpora/$fuzzer"; then
    failed+=("$fuzzer")
  fi
done

if ((${#failed[@]})); then
  echo "fuzzers that found a fault: ${failed[*]} (inputs in $corpora/<fuzzer>-*)" >&2
  exit 1
fi
echo "every fuzzer ran $seconds s without a fault"
