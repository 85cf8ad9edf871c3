#!/usr/bin/env bash
# Builds the browser build (the dependency prefix is cached in build-web/) and plays it in
# headless Chromium against the native headless driver (tests/web/browser_test.js). The test's
# npm packages are the ones pinned in tests/web/package-lock.json; no browser is downloaded.
#
#   scripts/web/test.sh [--skip-deps]
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/web/build.sh "$@"
(
  cd tests/web
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
)
node --test tests/web/serve_test.js
node tests/web/browser_test.js
