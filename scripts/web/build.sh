#!/usr/bin/env bash
# Builds the game for the browser: the native asset pack (build/), the dependency prefix
# (cached, see build_prefix.sh), then the page with emcc into build-web/: salon.html,
# salon.js, salon.wasm and salon.data, with the web app manifest, its icons and the service
# worker.
#
#   scripts/web/build.sh [--skip-deps]
set -euo pipefail
cd "$(dirname "$0")/../.."

[ "${1:-}" = "--skip-deps" ] || bash scripts/deps.sh
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8

# The asset pack and the icons are made by native tools (cairo, sox, lame, espeak-ng) in the
# native build.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j "$jobs" --target assets_pack salon_web_icons salon

bash scripts/web/build_prefix.sh build-web
prefix=$(pwd)/build-web/prefix

export NODE_PATH=/usr/share/nodejs
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
emcmake cmake -S . -B build-web/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DSALON_WEB_ASSETS="$(pwd)/build/assets" -DSALON_WEB_ICONS="$(pwd)/build/asset_tools/web_icons" \
  >build-web/configure.log 2>&1 ||
  { tail -n 40 build-web/configure.log; exit 1; }
cmake --build build-web/game -j "$jobs" --target salon_web
echo "web: build-web/game/frontends/web/index.html"
