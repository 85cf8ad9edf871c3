#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds the program, its asset pack and
# its icon in build-package/ (without the tests), and has CPack make
# build-package/salon_<version>_<arch>.deb, whose dependencies dpkg-shlibdeps works out.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALON_TESTS=OFF >/dev/null
cmake --build build-package -j "$jobs"
(cd build-package && cpack)
echo "Package: $(ls build-package/salon_*.deb)"
