#!/usr/bin/env bash
# Pictures of the macro page at 96 and 144 dpi, drawn offscreen over the simulated keyboard: a
# macro recorded through the input hook messages, and the same with the action menu open on one
# of its rows, into screenshots/ (or the folder given). Builds into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-"$root/screenshots"}

bash "$root/scripts/build.sh" "$root/build"
# A runtime folder of its own, so the window meets no running copy of the program.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
# An offscreen screen as large as a desktop's, so that the menus open where they would there.
cat >"$runtime/screen.json" <<'JSON'
{ "screens": [ { "name": "Desktop", "x": 0, "y": 0, "width": 2560, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM="offscreen:configfile=$runtime/screen.json" \
  "$root/build/bin/macro_page_screenshots" "$output"
