#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is missing.
# Runs as root (CI and developer machines here); elsewhere it uses sudo when available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libcairo2-dev libpng-dev libpixman-1-dev libfreetype-dev libpugixml-dev zlib1g-dev libtiff-dev
  libsdl2-dev libsdl2-mixer-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  fonts-dejavu-core
  sox libsox-fmt-mp3 lame espeak-ng
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
