#!/usr/bin/env bash
# Installs what building and testing need, once; idempotent. Builds libjpeg-turbo for both
# Windows targets, and libspng with zlib for them and for the native build, into a cache outside
# the source tree.
set -euo pipefail

CACHE="${VISTREL_CACHE:-$HOME/.cache/vistrel}"
PKGS=(cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools nasm
      wine wine64 xvfb x11-utils xdotool imagemagick fonts-liberation googletest libgtest-dev
      libjpeg62-turbo-dev libjpeg-turbo-progs libbenchmark-dev dpkg-dev clang nsis ccache
      libclang-rt-14-dev libx11-dev libxdamage-dev libxfixes-dev locales
      osslsigncode openssl 7zip python3-yaml)

log() { printf '[setup] %s\n' "$*" >&2; }

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  log "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# libjpeg-turbo from Debian's source package, cross-built statically with SIMD.
SRC_ROOT="$CACHE/libjpeg-turbo-src"
if [[ ! -f "$SRC_ROOT/.ready" ]]; then
  log "fetching libjpeg-turbo sources"
  srclist=/etc/apt/sources.list.d/vistrel-deb-src.sources
  if [[ ! -f $srclist ]]; then
    # Derive the source entry from the machine's own package sources.
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$srclist"
    else
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/vistrel-deb-src.list
    fi
    apt-get update -qq
  fi
  rm -rf "$SRC_ROOT"; mkdir -p "$SRC_ROOT"
  (cd "$SRC_ROOT" && apt-get source -qq libjpeg-turbo >/dev/null 2>&1)
  touch "$SRC_ROOT/.ready"
fi
SRC_DIR=$(find "$SRC_ROOT" -maxdepth 1 -mindepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
for arch in x86_64 i686; do
  prefix="$CACHE/libjpeg-turbo-$arch"
  [[ -f "$prefix/.ready" ]] && continue
  log "building libjpeg-turbo for $arch"
  bdir="$CACHE/build-jpeg-$arch"
  rm -rf "$bdir" "$prefix"
  cmake -S "$SRC_DIR" -B "$bdir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$HERE/cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_JPEG8=OFF -DREQUIRE_SIMD=ON >"$bdir.log" 2>&1 || { cat "$bdir.log" >&2; exit 1; }
  cmake --build "$bdir" --target jpeg-static >>"$bdir.log" 2>&1 || { tail -50 "$bdir.log" >&2; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$bdir/libjpeg.a" "$prefix/lib/"
  cp "$SRC_DIR/jpeglib.h" "$SRC_DIR/jmorecfg.h" "$SRC_DIR/jerror.h" "$bdir/jconfig.h" "$prefix/include/"
  touch "$prefix/.ready"
done
# The Russian UTF-8 locale for Wine, generated into the cache (the host's own list of locales is
# left alone): with it Wine has the Russian code page and reads the Unix file names as UTF-8, so
# names outside the code page (Greek, Chinese) reach the program whole.
if [[ ! -d $CACHE/locale/ru_RU.UTF-8 ]]; then
  log "generating the ru_RU.UTF-8 locale for Wine"
  mkdir -p "$CACHE/locale"
  tmp=$(mktemp -d "$CACHE/locale/.new.XXXXXX")
  localedef -i ru_RU -f UTF-8 "$tmp/ru_RU.UTF-8" >/dev/null 2>&1 || { log "localedef failed"; exit 1; }
  mv -T "$tmp/ru_RU.UTF-8" "$CACHE/locale/ru_RU.UTF-8" 2>/dev/null || true
  rm -rf "$tmp"
fi
# libspng and zlib from Debian's source packages, static, for both Windows targets and natively.
# A version the archive no longer serves is skipped for the next one it lists.
fetch_source() {  # package, folder
  local pkg=$1 dir=$2 v
  rm -rf "$dir"; mkdir -p "$dir"
  (cd "$dir" && apt-get source -qq "$pkg" >/dev/null 2>&1) && return 0
  for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -ru); do
    rm -rf "$dir"; mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$pkg=$v" >/dev/null 2>&1) && return 0
  done
  log "cannot fetch the sources of $pkg"; return 1
}
PNG_SRC="$CACHE/png-src"
if [[ ! -f "$PNG_SRC/.ready" ]]; then
  log "fetching libspng and zlib sources"
  fetch_source libspng "$PNG_SRC/spng"
  fetch_source zlib "$PNG_SRC/zlib"
  touch "$PNG_SRC/.ready"
fi
SPNG_DIR=$(find "$PNG_SRC/spng" -maxdepth 1 -mindepth 1 -type d -name 'libspng-*' | head -n1)
ZLIB_DIR=$(find "$PNG_SRC/zlib" -maxdepth 1 -mindepth 1 -type d -name 'zlib-*' | head -n1)
for arch in x86_64 i686 native; do
  prefix="$CACHE/libspng-$arch"
  [[ -f "$prefix/.ready" ]] && continue
  log "building libspng for $arch"
  bdir="$CACHE/build-png-$arch"
  rm -rf "$bdir" "$prefix"
  toolchain=()
  [[ $arch != native ]] && toolchain=(-DCMAKE_TOOLCHAIN_FILE="$HERE/cmake/mingw-$arch.cmake")
  cmake -S "$HERE/cmake/png" -B "$bdir" -G Ninja "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSPNG_SOURCE="$SPNG_DIR" -DZLIB_SOURCE="$ZLIB_DIR" >"$bdir.log" 2>&1 || { cat "$bdir.log" >&2; exit 1; }
  cmake --build "$bdir" --target install >>"$bdir.log" 2>&1 || { tail -50 "$bdir.log" >&2; exit 1; }
  touch "$prefix/.ready"
done
log "ready (cache: $CACHE)"
