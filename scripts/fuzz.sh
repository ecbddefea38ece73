#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and runs one
# of them: scripts/fuzz.sh bmp_header_fuzz|jpeg_decode_fuzz SECONDS [instrumented libjpeg.a]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=$1 seconds=$2 jpeglib=${3:-}
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVISTREL_SANITIZE=OFF -DVISTREL_FUZZ=ON -DVISTREL_FUZZ_JPEG_LIB="$jpeglib" >/dev/null
cmake --build "$ROOT/build/fuzz" --target "$target" >/dev/null
corpus="$ROOT/build/fuzz/corpus-$target"
mkdir -p "$corpus"
# Seeds: pictures the tools on the machine make, where they are installed.
if [[ $target == jpeg_decode_fuzz ]] && command -v cjpeg >/dev/null; then
    printf 'P6\n16 8\n255\n' > "$corpus/../seed.ppm"
    head -c $((16 * 8 * 3)) /dev/urandom >> "$corpus/../seed.ppm"
    cjpeg "$corpus/../seed.ppm" > "$corpus/seed-base.jpg"
    cjpeg -progressive "$corpus/../seed.ppm" > "$corpus/seed-prog.jpg"
    cjpeg -grayscale "$corpus/../seed.ppm" > "$corpus/seed-grey.jpg"
    cjpeg -arithmetic "$corpus/../seed.ppm" > "$corpus/seed-arith.jpg" 2>/dev/null || true
fi
cd "$ROOT/build/fuzz"
"./$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$corpus"
