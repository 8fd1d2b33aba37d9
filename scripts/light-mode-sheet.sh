#!/usr/bin/env bash
# A sheet of every light mode (the music mode once per sub-effect), three frames each, as the real
# lighting engine draws them on the keyboard picture, drawn offscreen from the shipped skins.
#   light-mode-sheet.sh [OUTPUT.png, default screenshots/light-modes.png]
# Builds into build/ first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-"$root/screenshots/light-modes.png"}

bash "$root/scripts/build.sh" "$root/build"
mkdir -p "$(dirname "$output")"
# A runtime folder of its own, so the window meets no running copy of the program.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$root/build/bin/light_mode_sheet" "$output"
