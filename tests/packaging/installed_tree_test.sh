#!/usr/bin/env bash
# The program as users get it: builds the Debian package from a build folder and unpacks it
# without installing (dpkg -x), then installs the same build with cmake --install into a scratch
# prefix, as for one user; each tree is checked and used as a user would.
#   installed_tree_test.sh CMAKE CPACK BUILD_DIR VERSION
set -uo pipefail
cmake=$1
cpack=$2
build=$3
version=$4
scratch=$(mktemp -d)
running=
cleanup() {
  [[ -n $running ]] && kill "$running" 2>/dev/null && wait "$running" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The width and height of a PNG file, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $3 * 256 + $4, $7 * 256 + $8 }'
}

# The value of KEY in a desktop entry.
desktop_value() {
  sed -n "s/^$2=//p" "$1" | head -n 1
}

# The commands of norvane-ctl: as its usage lists them, as the completion offers them first, and as
# the manual page's COMMANDS section has them.
check_ctl_documents() {
  local ctl=$1 completion=$2 manual=$3
  local usage completed documented
  usage=$("$ctl" --help | sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p' | sort | xargs)
  completed=$(bash -c '. "$1"; COMP_WORDS=(norvane-ctl ""); COMP_CWORD=1; _norvane_ctl; printf "%s\n" "${COMPREPLY[@]}"' \
    sh "$completion" | sort | xargs)
  documented=$(zcat "$manual" | awk '/^\.SH/ { section = $2 } section == "COMMANDS" && previous == ".TP" { print $2 } { previous = $1 }' |
    sort | xargs)
  [[ -n $usage ]] || fail "norvane-ctl --help lists no commands"
  [[ $completed == "$usage" ]] || fail "the completion offers \"$completed\", the usage lists \"$usage\""
  [[ $documented == "$usage" ]] || fail "the manual page documents \"$documented\", the usage lists \"$usage\""

  local warnings
  warnings=$(zcat "$manual" | groff -man -ww -z -Tutf8 2>&1)
  [[ -z $warnings ]] || fail "the manual page has troff warnings: $warnings"

  # Arguments and options, where words break at "=" as bash has them by default.
  local line expected words reply
  while IFS='|' read -r expected line; do
    read -r -a words <<<"$line"
    [[ $line == *" " ]] && words+=("")
    reply=$(bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _norvane_ctl; echo "${COMPREPLY[*]}"' \
      sh "$completion" "${words[@]}")
    [[ $reply == "$expected" ]] || fail "completing \"$line\" offers \"$reply\", expected \"$expected\""
  done <<'CASES'
plug unplug profile event light|norvane-ctl sim 
wired receiver|norvane-ctl sim unplug 
|norvane-ctl sim unplug receiver 
0 1 2 3|norvane-ctl sim profile 
|norvane-ctl info 
set reset|norvane-ctl keys 
set reset|norvane-ctl trace keys 
list select|norvane-ctl --simulate profiles 
list export import|norvane-ctl macros 
left right|norvane-ctl light Static --direction 
--brightness|norvane-ctl light Static --b
wired receiver both|norvane-ctl --simulate = 
receiver|norvane-ctl --simulate = r
--simulate=wired|norvane-ctl --simulate=w
--help|norvane-ctl list --h
CASES
}

# check_tree ROOT PREFIX: the tree installed for PREFIX, found under ROOT (empty when installed in place).
check_tree() {
  local root=$1 prefix=$2
  local tree=$root$prefix
  local program_folder=$tree/lib/norvane-rt-c350
  local path
  for path in lib/norvane-rt-c350/norvane-rt-c350 lib/norvane-rt-c350/norvane-ctl lib/norvane-rt-c350/AudioRecord \
      lib/norvane-rt-c350/scripts/install-udev-rule.sh; do
    [[ -x $tree/$path && ! -L $tree/$path ]] || fail "$path is not an executable file"
  done
  for path in skin/res.xml skin/lan_en.xml DefaultData/keyboard.Json DefaultData/Language.config; do
    [[ -s $program_folder/$path ]] || fail "lib/norvane-rt-c350/$path is missing"
  done
  [[ -d $program_folder/Font ]] || fail "lib/norvane-rt-c350/Font is missing"
  for path in norvane-rt-c350 norvane-ctl; do
    [[ -L $tree/bin/$path && $(readlink -f "$tree/bin/$path") == $(readlink -f "$program_folder/$path") ]] ||
      fail "bin/$path does not lead to lib/norvane-rt-c350/$path"
  done
  local rule=$tree/lib/udev/rules.d/70-norvane-rt-c350.rules
  grep -q 'TAG+="uaccess"' "$rule" 2>/dev/null || fail "the udev rule is missing"
  [[ -e $program_folder/scripts/../../udev/rules.d/70-norvane-rt-c350.rules ]] || fail "install-udev-rule.sh cannot find the rule"

  local size icon
  for size in 16 22 24 32 48 64 128 192; do
    icon=$tree/share/icons/hicolor/${size}x$size/apps/norvane-rt-c350.png
    [[ -f $icon && $(png_size "$icon") == "${size}x$size" ]] || fail "no ${size}x$size icon"
  done

  local entry=$tree/share/applications/norvane-rt-c350.desktop
  local autostart=$tree/share/norvane-rt-c350/autostart/norvane-rt-c350.desktop
  desktop-file-validate "$entry" "$autostart" || fail "the desktop entries do not validate"
  [[ $(desktop_value "$entry" Exec) == "$prefix/bin/norvane-rt-c350" ]] || fail "the menu entry starts $(desktop_value "$entry" Exec)"
  [[ $(desktop_value "$autostart" Exec) == "$prefix/bin/norvane-rt-c350 --minimized" ]] ||
    fail "the autostart entry starts $(desktop_value "$autostart" Exec)"
  [[ $(desktop_value "$entry" Icon) == norvane-rt-c350 ]] || fail "the menu entry names another icon"

  local metainfo=$tree/share/metainfo/com.norvane.rt_c350.metainfo.xml
  appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
    fail "the AppStream metadata does not validate: $(cat "$scratch/appstream.log")"
  grep -q '<launchable type="desktop-id">norvane-rt-c350.desktop</launchable>' "$metainfo" ||
    fail "the AppStream metadata does not launch the menu entry"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream metadata has no release $version"

  check_ctl_documents "$tree/bin/norvane-ctl" "$tree/share/bash-completion/completions/norvane-ctl" \
    "$tree/share/man/man1/norvane-ctl.1.gz"

  "$tree/bin/norvane-ctl" --simulate info >"$scratch/info.txt" 2>&1 || fail "norvane-ctl --simulate info failed"
  grep -q "Norvane RT-C350 by cable" "$scratch/info.txt" || fail "norvane-ctl --simulate info: $(head -n 3 "$scratch/info.txt")"

  # Started through its link in bin/, the program finds its skins beside the real executable.
  local home=$scratch/home-$RANDOM
  mkdir -p -m 700 "$home/runtime"
  XDG_RUNTIME_DIR=$home/runtime XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config QT_QPA_PLATFORM=offscreen \
    NORVANE_DEBUG=1 "$tree/bin/norvane-rt-c350" --simulate --minimized 2>"$home/program.log" &
  running=$!
  local started=
  for _ in $(seq 300); do
    grep -aq "main window started in the tray" "$home/program.log" && started=1 && break
    kill -0 "$running" 2>/dev/null || break
    sleep 0.05
  done
  [[ -n $started ]] || fail "the installed program did not start in the tray: $(grep -a -m 3 -i "error" "$home/program.log")"
  kill -TERM "$running" 2>/dev/null
  wait "$running" || fail "the installed program did not end with status 0 on SIGTERM"
  running=
}

# The package: built for /usr, with every library its executables need from a package it depends on.
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
deb=$scratch/package/norvane-rt-c350_${version}_$(dpkg --print-architecture).deb
if [[ ! -f $deb ]]; then
  echo "FAIL: cpack made no $(basename "$deb")"
  exit 1
fi
depends=" $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[,|]/ /g') "
[[ $depends == *" qt6-qpa-plugins "* ]] || fail "the package does not depend on Qt's platform plugins"
dpkg -x "$deb" "$scratch/root"
for executable in "$scratch"/root/usr/lib/norvane-rt-c350/*; do
  [[ -f $executable && -x $executable ]] || continue
  for library in $(objdump -p "$executable" 2>/dev/null | awk '$1 == "NEEDED" { print $2 }'); do
    providers=$(dpkg -S "*/$library" 2>/dev/null | sed 's/:.*//; s/,/ /g' | xargs -n 1 | sed 's/:.*//' | sort -u)
    found=
    for provider in $providers; do [[ $depends == *" $provider "* ]] && found=1; done
    [[ -n $found ]] || fail "$(basename "$executable") needs $library (from ${providers:-no package}), not in Depends:$depends"
  done
done
check_tree "$scratch/root" /usr

# One user's install: cmake --install into a prefix of its own.
prefix=$scratch/user/.local
if "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  check_tree "" "$prefix"
else
  fail "cmake --install --prefix failed: $(tail -n 5 "$scratch/install.log")"
fi

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed trees: all checks passed"
