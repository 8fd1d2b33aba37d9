#!/usr/bin/env bash
# Pictures of the main window, the skin window, a message box and the About window, of the
# keyboard page (its key picture, the profile functions and the settings page) at 96 and 144 dpi,
# and of the settings window against a local update service (an update offered, a download half
# way, then done; also in Chinese), drawn offscreen from the shipped skins, into screenshots/ (or
# the folder given). Builds into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-"$root/screenshots"}

bash "$root/scripts/build.sh" "$root/build"
# A runtime folder of its own, so the windows meet no running copy of the program.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$root/build/bin/shell_screenshots" "$output"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$root/build/bin/online_screenshots" "$output"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$root/build/bin/device_page_screenshots" "$output"
