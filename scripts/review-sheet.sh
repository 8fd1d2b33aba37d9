#!/usr/bin/env bash
# The review sheet: every picture program's windows and pages in English and in Chinese, each at 96
# and 144 dpi, into FOLDER/en and FOLDER/cn (the light mode sheet, drawn without texts, into
# FOLDER/any), and FOLDER/index.html showing every picture grouped by window with its name,
# language and dpi. The index lists every PNG the programs wrote, so new pictures join by
# themselves.
#   review-sheet.sh [FOLDER, default screenshots/review]
# Builds into build/. The running program's picture is added when Xvfb and xdotool are present.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-"$root/screenshots/review"}")

bash "$root/scripts/build.sh" "$root/build"
# Pictures left from an earlier run would show windows that are no longer drawn that way.
for part in en cn any; do
  mkdir -p "$output/$part"
  find "$output/$part" -maxdepth 1 -name '*.png' -delete
done
for language in en cn; do
  NORVANE_SCREENSHOT_LANGUAGE=$language bash "$root/scripts/screenshots.sh" "$output/$language"
  NORVANE_SCREENSHOT_LANGUAGE=$language bash "$root/scripts/screenshot-lighting.sh" "$output/$language"
done
bash "$root/scripts/light-mode-sheet.sh" "$output/any/light-modes.png"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  bash "$root/scripts/screenshot-keyboard.sh" "$output/en/main-window-keyboard-96dpi.png" "$root/build"
fi
python3 "$root/scripts/review_sheet_index.py" "$output"
echo "review sheet: $output/index.html"
