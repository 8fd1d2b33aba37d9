#!/usr/bin/env bash
# Sets up the machine, builds, and runs the program's main job against the simulated keyboard
# when no keyboard is present. Extra arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"

ctl="$root/build/bin/norvane-ctl"
if (($#)); then
  exec "$ctl" "$@"
fi
if "$ctl" list >/dev/null 2>&1; then
  "$ctl" list
  exec "$ctl" info
fi
echo "No keyboard found: using the simulated keyboard (wired and receiver)."
"$ctl" --simulate=both list
exec "$ctl" --simulate=both info
