#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and runs every one of them (executables named
# *_bench in the build's bin/ folder). Extra arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build_dir="$root/build-bench"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
benchmarks=()
while IFS= read -r target; do
  benchmarks+=("$target")
done < <(cmake --build "$build_dir" --target help | sed -n 's/^\([A-Za-z0-9_]*_bench\):.*/\1/p' | sort)
if ((${#benchmarks[@]} == 0)); then
  echo "No benchmarks to build." >&2
  exit 1
fi
echo "Building ${benchmarks[*]} (Release, $build_dir)"
if ! cmake --build "$build_dir" --target "${benchmarks[@]}" >"$build_dir/bench-build.log" 2>&1; then
  cat "$build_dir/bench-build.log" >&2
  exit 1
fi

status=0
for benchmark in "${benchmarks[@]}"; do
  echo "== $benchmark"
  "$build_dir/bin/$benchmark" || status=1
  echo
done
exit $status
