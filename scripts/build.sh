#!/usr/bin/env bash
# Configures and builds one target: native | x86_64 | i686. Used by the run and test scripts.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CACHE="${VISTREL_CACHE:-$HOME/.cache/vistrel}"
target=$1
case $target in
native)
    cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
    ;;
x86_64 | i686)
    cmake -S "$ROOT" -B "$ROOT/build/$target" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$target.cmake" \
        -DVISTREL_JPEG_PREFIX="$CACHE/libjpeg-turbo-$target" >/dev/null
    ;;
*)
    echo "unknown target: $target" >&2
    exit 2
    ;;
esac
cmake --build "$ROOT/build/$target" -- -j"$(nproc)"
