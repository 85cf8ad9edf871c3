#!/usr/bin/env bash
# Builds the game and plays it: in a window when there is a display, otherwise a headless
# demo run that writes screenshots and an event trace (it says where).
# With --web: builds the browser version and serves it on 127.0.0.1 (port SALON_WEB_PORT,
# default 8080; 0 picks a free one), printing the address to open.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--web" ]; then
  bash scripts/web/build.sh
  exec node scripts/web/serve.js build-web/game/frontends/web "${SALON_WEB_PORT:-8080}"
fi

bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake --build build -j "$jobs" --target salon assets_pack

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/frontends/salon/salon "$@"
fi

out=build/demo
mkdir -p "$out"
echo "No display found: running the headless demo."
(cd "$out" && ../frontends/salon/salon --headless --data data --events events.jsonl "$@")
echo "Screenshots: $out/*.png"
echo "Event trace: $out/events.jsonl"
