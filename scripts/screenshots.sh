#!/usr/bin/env bash
# Pictures of the main window, the skin window, the tray menu (also with an entry under the pointer),
# a message box and the About window, of the keyboard page (its key picture, the key editor open on
# a key, the profile functions over the first profile alone and over a few, scrolled down to the
# editor, buttons hovered and pressed with the keyboard focus in a field, and the settings page), of
# the macro page (without macros, a recorded macro, and its action menu open), of the profile area's
# application link (its menu of applications and the question for a typed name) at 96 and 144 dpi,
# and of the settings window against a local update service (an update offered, a download half
# way, then done; also in Chinese) and without one, drawn offscreen from the shipped skins, into
# screenshots/ (or the folder given). Builds into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-"$root/screenshots"}

bash "$root/scripts/build.sh" "$root/build"
# A runtime folder of its own, so the windows meet no running copy of the program.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
mkdir -p "$output"
# An offscreen screen as large as a desktop's, so that menus open where they would there.
cat >"$runtime/screen.json" <<'JSON'
{ "screens": [ { "name": "Desktop", "x": 0, "y": 0, "width": 2560, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM="offscreen:configfile=$runtime/screen.json" \
  "$root/build/bin/shell_screenshots" "$output"
# The profile area's application link needs other programs' windows: a private Xvfb server.
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM="offscreen:configfile=$runtime/screen.json" \
  "$root/build/bin/application_link_screenshots" "$output"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$root/build/bin/online_screenshots" "$output"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$root/build/bin/device_page_screenshots" "$output"
