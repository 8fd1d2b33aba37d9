#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only those missing.
# Runs as root (apt-get); a user with everything installed needs no privileges.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libjsoncpp-dev libudev-dev libcurl4-openssl-dev libx11-dev libxi-dev libxcb1-dev libpulse-dev
  qt6-base-dev qt6-base-dev-tools
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  libcpp-httplib-dev openssl
  xvfb xauth xdotool
  libfftw3-dev pulseaudio pulseaudio-utils
  fonts-wqy-microhei fonts-open-sans fonts-tlwg-loma-ttf
  dpkg-dev desktop-file-utils appstream groff-base
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# The OpenRGB SDK client test runs the openrgb-sdk package from npm on Node.js; a Node.js already
# installed (Debian's or another) is kept.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "These packages are missing; run this script as root to install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
