#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program (on a virtual X server when there is no
# display). Extra arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"
exec bash "$root/scripts/run-program.sh" "$@"
