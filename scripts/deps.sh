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
  clang clang-format
  dpkg-dev desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
updated=0
update_once() {
  if [ "$updated" -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -q
    updated=1
  fi
}
install() {
  echo "deps: installing $*"
  update_once
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "$@"
}

if [ ${#missing[@]} -gt 0 ]; then
  install "${missing[@]}"
fi

# libFuzzer's runtime: its own package on newer Debian releases, named after clang's version.
clang_major=$(clang -dumpversion | cut -d. -f1)
runtime="libclang-rt-${clang_major}-dev"
if ! dpkg-query -W -f='${Status}' "$runtime" 2>/dev/null | grep -q "install ok installed"; then
  update_once
  if apt-cache show "$runtime" >/dev/null 2>&1; then
    install "$runtime"
  fi
fi

# The number parser the engine reads particle files with (header only, also on the web build).
# The browser build and its test: Debian's emscripten, Chromium, Node with npm, the tools the
# dependency prefix is configured with (a fresh config.sub, dpkg-source for `apt-get source`).
extra=(libfast-float-dev emscripten chromium nodejs autotools-dev dpkg-dev xz-utils bzip2)
missing=()
for p in "${extra[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  install "${missing[@]}"
fi
