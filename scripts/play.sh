#!/usr/bin/env bash
# Builds the game and plays it: in a window when there is a display, otherwise a headless
# demo run that writes screenshots and an event trace (it says where).
set -euo pipefail
cd "$(dirname "$0")/.."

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
