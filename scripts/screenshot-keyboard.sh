#!/usr/bin/env bash
# A picture of the main window with the simulated keyboard connected by cable: the program itself
# runs with --simulate=wired on a virtual X server, whose screen is then cut to the window.
#   screenshot-keyboard.sh [OUTPUT.png, default screenshots/main-window-keyboard.png] [BUILD_DIR]
# Without a BUILD_DIR it builds into build/ first. Needs Xvfb and xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-"$root/screenshots/main-window-keyboard.png"}
build_dir=${2:-}
if [[ -z $build_dir ]]; then
  build_dir="$root/build"
  bash "$root/scripts/build.sh" "$build_dir"
fi
program="$build_dir/bin/norvane-rt-c350"

work=$(mktemp -d)
xvfb=
running=
cleanup() {
  [[ -n $running ]] && kill "$running" 2>/dev/null && wait "$running" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Folders of its own, so the program meets no running copy and no stored settings.
mkdir -m 700 "$work/runtime"

display=90
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
# 1280 x 800 keeps the window at 96 dpi (1000 x 640, centred).
Xvfb ":$display" -screen 0 1280x800x24 -fbdir "$work" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done
export DISPLAY=":$display"

XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" NORVANE_DEBUG=1 \
  "$program" --simulate=wired 2>"$work/program.log" &
running=$!
# The keyboard is synchronised 500 ms after it was found; the window then shows its page.
for _ in $(seq 200); do grep -q "main window restored" "$work/program.log" && break; sleep 0.05; done
sleep 2
xdotool mousemove 0 0
window=$(xdotool search --onlyvisible --name "Norvane RT-C350" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$(dirname "$output")"
python3 "$root/scripts/xwd_to_png.py" "$work/Xvfb_screen0" "$output" "$X" "$Y" "$WIDTH" "$HEIGHT"
echo "saved $output (${WIDTH}x${HEIGHT})"
