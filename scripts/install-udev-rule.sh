#!/usr/bin/env bash
# Installs the udev rule that gives the logged-in user access to the Norvane devices' hidraw
# nodes, then reloads udev and re-applies the rules to the nodes already present, so that a
# plugged-in keyboard needs no replugging. Runs as root.
#   install-udev-rule.sh [rules directory, default /etc/udev/rules.d]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The rule in the source tree, or, run from an installed program folder, the one installed beside it.
rule="$root/packaging/udev/70-norvane-rt-c350.rules"
[[ -e $rule ]] || rule="$root/../udev/rules.d/70-norvane-rt-c350.rules"
target_dir=${1:-/etc/udev/rules.d}

if [[ $(id -u) -ne 0 ]]; then
  echo "Installing the udev rule needs root: sudo $0" >&2
  exit 1
fi

install -D -m 0644 "$rule" "$target_dir/$(basename "$rule")"
echo "Installed $target_dir/$(basename "$rule")"

if command -v udevadm >/dev/null && udevadm control --reload-rules 2>/dev/null; then
  udevadm trigger --subsystem-match=hidraw --action=change
  echo "udev rules reloaded; the devices' hidraw nodes are now open to the user at the seat."
else
  echo "udev is not running here; the rule takes effect when udev next starts." >&2
fi
