#!/usr/bin/env bash
# Starts the program from build/bin. Without a display (neither DISPLAY nor WAYLAND_DISPLAY set)
# it runs on a virtual X server; there is no tray there, so the window's close button minimises
# and the desktop's close (or Ctrl+C here) ends it. Arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/bin/norvane-rt-c350"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
