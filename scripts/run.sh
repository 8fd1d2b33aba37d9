#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program (on a virtual X server when there is no
# display). Without a keyboard plugged in, the program runs against the simulated keyboard (cable
# and receiver). Extra arguments go to the program instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"

if (($# == 0)) && ! "$root/build/bin/norvane-ctl" list >/dev/null 2>&1; then
  echo "No keyboard found: starting with the simulated keyboard (norvane-ctl sim plug|unplug wired|receiver)."
  set -- --simulate=both
fi
exec bash "$root/scripts/run-program.sh" "$@"
