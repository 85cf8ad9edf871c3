#!/usr/bin/env bash
# Builds the libraries the game links (zlib, libpng, pixman, FreeType, cairo, pugixml, libtiff,
# nlohmann-json, fast_float) for the browser with Debian's emscripten, from Debian's source packages, into
# a prefix in the build tree. emcc's own "ports" download from the internet, which is closed
# here. The prefix is kept while this script is unchanged; a changed script builds it again.
#
#   scripts/web/build_prefix.sh [BUILD_DIR]     (default build-web; the prefix is BUILD_DIR/prefix)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build-web}
mkdir -p "$build"
build=$(cd "$build" && pwd)
prefix=$build/prefix
sources=$build/prefix-src
stamp=$prefix/.built-by
want=$(sha256sum scripts/web/build_prefix.sh | cut -d' ' -f1)

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  echo "prefix: up to date ($prefix)"
  exit 0
fi

jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
export NODE_PATH=/usr/share/nodejs
export EM_NODE_JS=/usr/bin/node
# Only the prefix's own .pc files: the host's must never leak into a browser build.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
export PKG_CONFIG_PATH=
# emconfigure and emcmake put the sysroot in PKG_CONFIG_LIBDIR; they take our path from here.
export EM_PKG_CONFIG_PATH=$PKG_CONFIG_LIBDIR
export CFLAGS="-O2" CXXFLAGS="-O2"
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"

rm -rf "$prefix" "$sources"
mkdir -p "$prefix" "$sources"

# --- the sources: Debian's source packages (their upstream tarballs) ---------------------
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
src_list=/etc/apt/sources.list.d/salon-debian-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  # The same mirror the system installs from, for the release's own suite (the security
  # suite's source files are not always there).
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -q
fi
packages=(zlib libpng1.6 pixman freetype cairo pugixml tiff nlohmann-json3 fast-float)
(
  cd "$sources"
  # Only the upstream tarballs are used; a Debian diff that is missing from the mirror does
  # not matter, so the download's status is judged by the tarballs found below.
  apt-get source -q --download-only "${packages[@]}" >download.log 2>&1 || true
)
unpack() {  # unpack PACKAGE: extracts its upstream tarball, prints the directory
  local tarball
  tarball=$(ls "$sources/$1"_*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | grep -v -- '-ft2' | head -n1)
  if [ -z "$tarball" ]; then
    echo "prefix: no source tarball for $1 (see $sources/download.log)" >&2
    exit 1
  fi
  local dir=$sources/$1-src
  mkdir -p "$dir"
  tar -xf "$tarball" -C "$dir" --strip-components=1
  echo "$dir"
}
# Old configure scripts do not know the wasm32-emscripten host.
fresh_config() {
  find "$1" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
  find "$1" -name config.guess -exec cp /usr/share/misc/config.guess {} \;
}
cmake_build() {  # cmake_build DIR ARGS...: configure, build and install a CMake project
  local dir=$1; shift
  emcmake cmake -S "$dir" -B "$dir/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$dir/configure.log" 2>&1 || { tail -n 30 "$dir/configure.log"; exit 1; }
  cmake --build "$dir/_build" -j "$jobs" >"$dir/build.log" 2>&1 || { tail -n 30 "$dir/build.log"; exit 1; }
  cmake --install "$dir/_build" >>"$dir/build.log" 2>&1
}
host=wasm32-unknown-emscripten
step() { echo "prefix: $1 ($(date +%T))"; }

step zlib
dir=$(unpack zlib)
(cd "$dir" && emconfigure ./configure --static --prefix="$prefix" >configure.log 2>&1 &&
  emmake make -j "$jobs" install >build.log 2>&1) || { tail -n 30 "$dir"/*.log; exit 1; }

zlib_args=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

step libpng
dir=$(unpack libpng1.6)
cmake_build "$dir" "${zlib_args[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF

step pixman
dir=$(unpack pixman)
fresh_config "$dir"
# Pixman's SSE2 implementation, compiled to 128-bit wasm SIMD through emscripten's SSE2 headers:
# its configure test includes the MMX header, which wasm lacks (the SSE2 code does not use it),
# and the CPU is not probed with cpuid but known to have it.
sed -i 's/^#include <mmintrin.h>$//' "$dir/configure"
x86=$dir/pixman/pixman-x86.c
cat >"$x86.wasm" <<'C'
#if defined(__EMSCRIPTEN__)
pixman_implementation_t *
_pixman_x86_get_implementations (pixman_implementation_t *imp)
{
#ifdef USE_SSE2
    if (!_pixman_disabled ("sse2"))
        imp = _pixman_implementation_create_sse2 (imp);
#endif
    return imp;
}
#else
C
# The wasm body goes before the file's first #if (after its includes); the rest is x86 only.
awk 'FNR == NR { block = block $0 "\n"; next }
  !done && /^#if defined\(USE_X86_MMX\)/ { printf "%s", block; done = 1 }
  { print } END { print "#endif" }' "$x86.wasm" "$x86" >"$x86.new"
mv "$x86.new" "$x86"
(cd "$dir" && CFLAGS="-O3 -msimd128" SSE2_CFLAGS="-msimd128 -msse2" emconfigure ./configure --host=$host \
  --prefix="$prefix" --disable-shared --enable-static \
  --disable-openmp --disable-loongson-mmi --disable-mmx --enable-sse2 --disable-ssse3 --disable-vmx \
  --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 \
  --disable-gtk --disable-libpng --disable-timers >configure.log 2>&1 &&
  emmake make -C pixman -j "$jobs" install >build.log 2>&1 &&
  emmake make install-pkgconfigDATA >>build.log 2>&1) || { tail -n 30 "$dir"/*.log; exit 1; }

step freetype
dir=$(unpack freetype)
cmake_build "$dir" "${zlib_args[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

step cairo
dir=$(unpack cairo)
fresh_config "$dir"
# The float word order cannot be found by running a test program when cross compiling;
# WebAssembly is little endian throughout.
(cd "$dir" && ax_cv_c_float_words_bigendian=no emconfigure ./configure --host=$host --prefix="$prefix" \
  --disable-shared --enable-static --enable-png --enable-ft --disable-fc --disable-xlib --disable-xcb \
  --disable-xlib-xrender --disable-quartz --disable-win32 --disable-ps --disable-pdf --disable-svg \
  --disable-script --disable-interpreter --disable-gobject --disable-trace --disable-symbol-lookup \
  --disable-egl --disable-glx --disable-gl --disable-valgrind --disable-full-testing >configure.log 2>&1 &&
  emmake make -C src -j "$jobs" install >build.log 2>&1) || { tail -n 30 "$dir"/*.log; exit 1; }

step pugixml
dir=$(unpack pugixml)
cmake_build "$dir" -DPUGIXML_BUILD_TESTS=OFF

step tiff
dir=$(unpack tiff)
# Only what the game's embedded images use: uncompressed, LZW, PackBits and deflate (zlib).
# CMake's type-size check misreads wasm objects; size_t is 4 bytes on wasm32.
cmake_build "$dir" "${zlib_args[@]}" -Dzlib=ON -Dlibdeflate=OFF -Djpeg=OFF -Dold-jpeg=OFF -Djpeg12=OFF \
  -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dpixarlog=OFF -Dcxx=OFF \
  -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
  -DSIZEOF_SIZE_T=4 -DHAVE_SIZEOF_SIZE_T=TRUE

step nlohmann-json
dir=$(unpack nlohmann-json3)
cmake_build "$dir" -DJSON_BuildTests=OFF -DJSON_Install=ON

step fast_float
dir=$(unpack fast-float)
cmake_build "$dir" -DFASTFLOAT_TEST=OFF

echo "$want" >"$stamp"
step "done: $(du -sh "$prefix" | cut -f1) in $prefix"
