#!/usr/bin/env bash
# Pictures of the keyboard's lighting page (a wave, breathing with the same-mode button, the music
# light, the custom colour mode with keys chosen, and in Chinese), of the colour picker (also with
# the keyboard focus in a field) and of the
# music window, at 96 and 144 dpi, drawn offscreen from the shipped skins into screenshots/ (or the
# folder given).
# Builds into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-"$root/screenshots"}

bash "$root/scripts/build.sh" "$root/build"
mkdir -p "$output"
QT_QPA_PLATFORM=offscreen "$root/build/bin/lighting_page_screenshots" "$output"
