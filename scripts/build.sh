#!/usr/bin/env bash
# Configures and builds one target: native | x86_64 | i686. Used by the run and test scripts.
# The everyday builds go through the compiler cache in the project's cache folder (VISTREL_CCACHE=0
# turns it off); the i686 build makes only what ships, since nothing 32-bit runs here.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CACHE="${VISTREL_CACHE:-$HOME/.cache/vistrel}"
target=$1
launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
if [[ ${VISTREL_CCACHE:-1} != 0 ]] && command -v ccache >/dev/null; then
    export CCACHE_DIR="$CACHE/ccache"
    # Paths below the checkout are hashed as relative ones, so another clone hits the same entries.
    export CCACHE_BASEDIR="$ROOT"
    export CCACHE_NOHASHDIR=1
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-2G}
    # What the precompiled headers need to be cached too.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
targets=()
case $target in
native)
    cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" >/dev/null
    ;;
x86_64)
    cmake -S "$ROOT" -B "$ROOT/build/$target" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$target.cmake" \
        -DVISTREL_JPEG_PREFIX="$CACHE/libjpeg-turbo-$target" "${launcher[@]}" >/dev/null
    ;;
i686)
    cmake -S "$ROOT" -B "$ROOT/build/$target" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$target.cmake" \
        -DVISTREL_JPEG_PREFIX="$CACHE/libjpeg-turbo-$target" -DVISTREL_TESTS=OFF "${launcher[@]}" >/dev/null
    targets=(--target vistrel)
    ;;
*)
    echo "unknown target: $target" >&2
    exit 2
    ;;
esac
cmake --build "$ROOT/build/$target" "${targets[@]}" -- -j"$(nproc)"
