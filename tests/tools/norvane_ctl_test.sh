#!/usr/bin/env bash
# Runs norvane-ctl on the simulated keyboard and checks what it prints and how it exits.
# Usage: norvane_ctl_test.sh PATH_TO_NORVANE_CTL
set -uo pipefail
ctl=$1
failures=0
out=$(mktemp)
err=$(mktemp)
# Private runtime and data folders: no running program is found, and the user's files stay apart.
home=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$home"' EXIT
mkdir -m 700 "$home/runtime"
export XDG_RUNTIME_DIR=$home/runtime XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache

# run EXPECTED_STATUS ARGS...: runs the tool with stdout in $out and stderr in $err.
run() {
  local expected=$1
  shift
  "$ctl" "$@" >"$out" 2>"$err"
  local status=$?
  if [[ $status -ne $expected ]]; then
    echo "FAIL: norvane-ctl $* exited with $status, expected $expected"
    cat "$err"
    failures=$((failures + 1))
  fi
}

# expect FILE TEXT [COUNT]: TEXT appears in FILE (on exactly COUNT lines when given).
expect() {
  local count
  count=$(grep -cF -- "$2" "$1")
  if [[ -n ${3:-} && $count -ne $3 ]] || [[ -z ${3:-} && $count -eq 0 ]]; then
    echo "FAIL: expected \"$2\"${3:+ on $3 lines} in the output of the last run, found $count:"
    cat "$1"
    failures=$((failures + 1))
  fi
}

run 0 --simulate list
expect "$out" "   0  1 keyboard            command  wired     sim:/keyboard/if1#vid_320f&pid_5055&mi_01&col04"
expect "$out" "   1  1 keyboard            event    wired     sim:/keyboard/if1#vid_320f&pid_5055&mi_01&col03"
expect "$out" "   2  9 keyboard receiver   command  receiver  sim:/receiver/if1#vid_320f&pid_50ec&mi_01&col04"
expect "$out" "   3  9 keyboard receiver   event    receiver  sim:/receiver/if1#vid_320f&pid_50ec&mi_01&col03"
expect "$out" "sim:/" 4

run 0 --simulate=receiver list
expect "$out" "sim:/receiver/" 2
expect "$out" "sim:/keyboard/" 0

# The cable wins when both links are plugged.
run 0 --simulate info
expect "$out" "Norvane RT-C350 by cable: sim:/keyboard/if1#vid_320f&pid_5055&mi_01&col04"
expect "$out" "Information block (34 bytes): 104 key positions, macro capacity 4096 bytes"
expect "$out" "  00  03 01 55 50 04 68 20 00  00 00 00 00 00 00 00 00"
expect "$out" "active profile 0"
expect "$out" "         0  20 00 29    0"
expect "$out" "  a0 01 00  none" 1

# Through the receiver the same keyboard answers in 24-byte chunks.
NORVANE_DEBUG=1 run 0 --simulate=receiver info
expect "$out" "Norvane RT-C350 through its receiver"
expect "$out" "        13  20 00 35   16"
expect "$err" "命令"
expect "$err" "返回"
expect "$err" "04 1f 00 07   18 00 00 00"

run 0 --simulate info --json
expect "$out" '"keyPositions" : 104'
expect "$out" '"link" : "cable"'

# A key's new function reaches the profile: the next run, on a new simulated keyboard, shows it.
run 0 --simulate keys set CapsLock A
expect "$out" "CapsLock: A"
run 0 --simulate keys
expect "$out" "CapsLock      A  (factory: "
expect "$out" "(factory: " 1
run 0 --simulate profiles
expect "$out" "* Profile1"

# trace shows the command's exchanges on standard error, its output stays on standard output.
run 0 --simulate trace keys reset CapsLock
expect "$out" "CapsLock: "
expect "$err" "命令"
expect "$err" "norvane-ctl" 0

# Bad names: status 2 and one line with the closest names.
run 2 --simulate keys set Capslok A
expect "$err" "norvane-ctl: unknown key \"Capslok\" (closest: CapsLock, "
expect "$err" "norvane-ctl" 1
run 2 --simulate profiles select Profil1
expect "$err" "(closest: Profile1)"

run 0 --help
expect "$out" "keys [set KEY FUNCTION | reset [KEY]]"
run 0 keys --help
expect "$out" "CapsLock"

run 2 --simulate=usb list
expect "$err" "norvane-ctl: unknown simulation \"usb\" (wired, receiver or both); see norvane-ctl --help"
expect "$err" "norvane-ctl" 1
run 2 --simulate
expect "$err" "no command given"
run 2 --json apply profile.Json
expect "$err" "--json is for info, keys, profiles and light list"
run 2 sim profile 4
expect "$err" "sim profile needs an onboard profile 0 to 3"
run 2 sim event 0x10000
expect "$err" "sim event needs a 16-bit event code such as 0x0401"
run 2 sim press
expect "$err" "sim needs plug, unplug, profile, event or light"

# The light keys take a mode code and, optionally, brightness and speed within their ranges.
for arguments in "sim light" "sim light 256" "sim light 13 5" "sim light x"; do
  run 2 $arguments
  expect "$err" "sim light needs a mode code (0..255), then optionally brightness and speed (0..4)"
done
run 2 sim light 13 4 2 1
expect "$err" "sim light needs a mode code (0..255), then optionally brightness and speed (0..4)"
XDG_RUNTIME_DIR=$(mktemp -d) run 1 sim light 13 4 2
expect "$err" "the program is not running; start it with --simulate"

# A profile file the tool cannot read is left as it is, and said so.
profile=$(ls -d "$XDG_DATA_HOME/Norvane RT-C350/keyboard/"*.Json)
rm "$profile" && mkdir "$profile"
run 0 --simulate keys set F1 A
expect "$err" "norvane-ctl: cannot read $profile (not a regular file); it is left as it is"
[[ -d $profile ]] || { echo "FAIL: the unreadable profile was replaced"; failures=$((failures + 1)); }

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "norvane-ctl: all checks passed"
