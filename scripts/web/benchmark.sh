#!/usr/bin/env bash
# Builds the browser build and the native benchmarks, then prints what a frame costs on the
# title, the carousel and the spa's soap stroke, without and with the banner, in the page and
# natively (tests/web/page_benchmark.js). A benchmark, not a test: nothing is asserted.
#
#   scripts/web/benchmark.sh [--skip-deps]
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/web/build.sh "$@"
cmake -S . -B build -DSALON_BENCHMARKS=ON >/dev/null
cmake --build build -j 4 --target screen_compose_benchmark
(
  cd tests/web
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
)
node tests/web/page_benchmark.js
