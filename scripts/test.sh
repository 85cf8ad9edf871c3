#!/usr/bin/env bash
# Installs what is missing, checks the C++ formatting against .clang-format, builds everything
# and runs every test: once in a normal build and once under AddressSanitizer +
# UndefinedBehaviorSanitizer; then the fuzz targets, built with clang, each for a fixed number of
# inputs from a fixed seed; then the browser build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

echo "== format check =="
bash scripts/check_format.sh

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

echo "== normal build =="
run_suite build -DSALON_BENCHMARKS=ON
echo "== sanitizer build (ASan + UBSan) =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DSALON_SANITIZE=ON
echo "== fuzz targets (clang, libFuzzer, fixed seed) =="
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DSALON_FUZZ=ON -DSALON_TESTS=OFF
cmake --build build-fuzz -j "$jobs" --target salon_fuzzers
ctest --test-dir build-fuzz -j "$jobs" --output-on-failure --timeout 300
echo "== browser build (emscripten) and its test in headless Chromium =="
# The dependency prefix is cached in build-web/ while scripts/web/build_prefix.sh is unchanged.
bash scripts/web/test.sh --skip-deps
