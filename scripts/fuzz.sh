#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs one of them, or each in turn, for the given seconds; then merges what they found into
# the target's corpus in tests/fuzz/corpus (minimised: only the files that add coverage stay) and
# adds a line per target to the runs table, tests/fuzz/runs.tsv.
#
#   scripts/fuzz.sh TARGET|all SECONDS [instrumented | instrumented libjpeg.a]
#
# With "instrumented", libjpeg-turbo is built from the sources scripts/setup.sh keeps (no SIMD,
# with the fuzzer's coverage, AddressSanitizer and UndefinedBehaviorSanitizer) into
# build/fuzz/libjpeg-instrumented, and the targets link it instead of the system library: the
# JPEG decoder's fuzzing then sees the decoder's own paths, not only ours; libspng and zlib are
# built the same way into build/fuzz/libspng-instrumented for the PNG decoder's.
# TARGET is a file name of tests/fuzz without .cpp (text_lines_fuzz, jpeg_decode_fuzz...). A
# finding (crash, overflow, a property that fails, a hang) is copied into the corpus, so that the
# test command replays it until it is mended, and the script exits 1. FUZZ_FLAGS adds libFuzzer
# flags.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
which=${1:?target or all} seconds=${2:?seconds} jpeglib=${3:-}
BUILD=$ROOT/build/fuzz
CORPUS=$ROOT/tests/fuzz/corpus
RUNS=$ROOT/tests/fuzz/runs.tsv

pnglib=
mkdir -p "$BUILD"  # the instrumented libraries' build logs go here before anything else is built
if [[ $jpeglib == instrumented ]]; then
    cache=${VISTREL_CACHE:-$HOME/.cache/vistrel}
    spng=$(find "$cache/png-src/spng" -maxdepth 1 -mindepth 1 -type d -name 'libspng-*' | head -n1)
    zlib=$(find "$cache/png-src/zlib" -maxdepth 1 -mindepth 1 -type d -name 'zlib-*' | head -n1)
    [[ -n $spng && -n $zlib ]] || { echo "no libspng sources: run scripts/setup.sh first" >&2; exit 2; }
    pngbuild=$BUILD/libspng-instrumented
    pnglib=$pngbuild/lib
    if [[ ! -f $pnglib/libspng.a ]]; then
        flags="-fsanitize=fuzzer-no-link,address,undefined -g -O1"
        CC=clang cmake -S "$ROOT/cmake/png" -B "$pngbuild.build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$pngbuild" -DSPNG_SOURCE="$spng" \
            -DZLIB_SOURCE="$zlib" >"$pngbuild.log" 2>&1 || { tail -30 "$pngbuild.log" >&2; exit 1; }
        cmake --build "$pngbuild.build" --target install >>"$pngbuild.log" 2>&1 || { tail -30 "$pngbuild.log" >&2; exit 1; }
    fi
fi
if [[ $jpeglib == instrumented ]]; then
    src=$(find "${VISTREL_CACHE:-$HOME/.cache/vistrel}/libjpeg-turbo-src" -maxdepth 1 -mindepth 1 -type d \
        -name 'libjpeg-turbo-*' | head -n1)
    [[ -n $src ]] || { echo "no libjpeg-turbo sources: run scripts/setup.sh first" >&2; exit 2; }
    jpegbuild=$BUILD/libjpeg-instrumented
    jpeglib=$jpegbuild/libjpeg.a
    if [[ ! -f $jpeglib ]]; then
        flags="-fsanitize=fuzzer-no-link,address,undefined -g -O1"
        CC=clang cmake -S "$src" -B "$jpegbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_FLAGS="$flags" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
            -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF >"$jpegbuild.log" 2>&1 || { tail -30 "$jpegbuild.log" >&2; exit 1; }
        cmake --build "$jpegbuild" --target jpeg-static >>"$jpegbuild.log" 2>&1 || { tail -30 "$jpegbuild.log" >&2; exit 1; }
    fi
fi

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= \
    -DVISTREL_SANITIZE=OFF -DVISTREL_FUZZ=ON -DVISTREL_FUZZ_JPEG_LIB="$jpeglib" -DVISTREL_FUZZ_PNG_LIB="$pnglib" >/dev/null
if [[ $which == all ]]; then
    targets=()
    for f in "$ROOT"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
else
    [[ -f $ROOT/tests/fuzz/$which.cpp ]] || { echo "no fuzz target $which" >&2; exit 2; }
    targets=("$which")
fi
cmake --build "$BUILD" --target "${targets[@]}" >/dev/null

instrumented="our code (ASan, UBSan, coverage); libjpeg-turbo: the system library, not instrumented"
[[ -n $jpeglib ]] && instrumented="our code (ASan, UBSan, coverage); libjpeg-turbo: $(basename "$(dirname "$jpeglib")")/$(basename "$jpeglib") (ASan, UBSan, coverage; no SIMD)"
pnginstrumented="our code (ASan, UBSan, coverage); libspng and zlib: the cache's native build, not instrumented"
[[ -n $pnglib ]] && pnginstrumented="our code (ASan, UBSan, coverage); libspng and zlib: libspng-instrumented (ASan, UBSan, coverage)"

# First seeds of an empty corpus: the project's pictures and texts.
seed() {
    local target=$1 dir=$2
    case $target in
    bmp_header_fuzz) cp "$ROOT"/src/resources/*.bmp "$dir/" ;;
    jpeg_decode_fuzz)
        local tmp
        tmp=$(mktemp -d)
        printf 'P6\n16 8\n255\n' >"$tmp/seed.ppm"
        head -c $((16 * 8 * 3)) /dev/urandom >>"$tmp/seed.ppm"
        cjpeg "$tmp/seed.ppm" >"$dir/seed-base.jpg"
        cjpeg -progressive "$tmp/seed.ppm" >"$dir/seed-progressive.jpg"
        cjpeg -grayscale "$tmp/seed.ppm" >"$dir/seed-grey.jpg"
        cjpeg -arithmetic "$tmp/seed.ppm" >"$dir/seed-arithmetic.jpg" 2>/dev/null || true
        cjpeg -restart 1 -sample 2x1 "$tmp/seed.ppm" >"$dir/seed-restart.jpg"
        convert "$ROOT/src/resources/cell5.bmp" "$dir/seed-cell.jpg" 2>/dev/null || true
        rm -rf "$tmp"
        ;;
    text_lines_fuzz)
        # A header (buffer size, pieces, change of file, first version's length), then the texts.
        printf '\x05\x11\x03\x40\x00first line\r\nsecond\nthird\r\n\x1aafter Ctrl+Z\nsecond version\r\n' >"$dir/seed-lines"
        cp "$ROOT/README.md" "$dir/seed-readme"
        ;;
    exif_orientation_fuzz)
        # Exif segments in each byte order: two entries, the orientation (6, 3), one more.
        printf 'Exif\0\0II*\0\x08\0\0\0\x03\0\x00\x01\x04\0\x01\0\0\0\x80\x02\0\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\x1a\x01\x05\0\x01\0\0\0\0\0\0\0\0\0\0\0' >"$dir/seed-intel"
        printf 'Exif\0\0MM\0*\0\0\0\x08\0\x02\x01\x12\0\x03\0\0\0\x01\0\x03\0\0\x01\x1a\0\x05\0\0\0\x01\0\0\0\0\0\0\0\0' >"$dir/seed-motorola"
        ;;
    png_decode_fuzz)
        convert -size 13x7 gradient:red-blue "PNG24:$dir/seed-rgb.png"
        convert -size 13x7 gradient:'#ff000000'-'#0000ffff' "PNG32:$dir/seed-rgba.png"
        convert -size 13x7 gradient:black-white -define png:bit-depth=16 "PNG48:$dir/seed-48.png"
        convert -size 13x7 gradient:red-blue -colors 5 "PNG8:$dir/seed-palette.png"
        convert -size 13x7 gradient: -interlace PNG -colorspace Gray "$dir/seed-grey-interlaced.png"
        convert -size 9x9 pattern:checkerboard -monochrome "$dir/seed-1bit.png"
        ;;
    *) printf 'seed' >"$dir/seed" ;;
    esac
}

failed=0
mkdir -p "$BUILD/findings"
for target in "${targets[@]}"; do
    corpus=$CORPUS/$target work=$BUILD/work/$target
    mkdir -p "$corpus" "$work"
    [[ -n $(ls -A "$corpus") ]] || seed "$target" "$corpus"
    echo "== $target for $seconds s"
    log=$BUILD/$target.log
    status=0
    (cd "$BUILD" && "./$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$BUILD/findings/$target-" ${FUZZ_FLAGS:-} \
        "$work" "$corpus") >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    [[ -z $runs ]] && runs=$(grep -o '^#[0-9]*' "$log" | tail -n1 | tr -d '#')
    runs=${runs:-0}
    result="no finding"
    if ((status != 0)); then
        failed=1
        finding=$(ls -t "$BUILD/findings/$target-"* 2>/dev/null | head -n1 || true)
        result="FINDING $(grep -m1 -oE 'ERROR: [A-Za-z]+: [^ ]+|property failed: .*|runtime error: .*' "$log" || echo "exit $status")"
        if [[ -n $finding ]]; then
            cp "$finding" "$corpus/"
            result="$result ($(basename "$finding"))"
        fi
        tail -n 30 "$log"
    fi
    # Minimise: the corpus becomes the files of the old corpus and the new finds that add coverage.
    merged=$BUILD/merged/$target
    rm -rf "$merged"
    mkdir -p "$merged"
    if (cd "$BUILD" && "./$target" -merge=1 -timeout=25 -rss_limit_mb=2048 "$merged" "$corpus" "$work") \
        >"$BUILD/$target.merge.log" 2>&1 && [[ -n $(ls -A "$merged") ]]; then
        # A finding stays in the corpus even when it adds no coverage.
        [[ $status == 0 ]] && find "$corpus" -type f -delete
        cp "$merged"/* "$corpus/"
    fi
    rm -rf "$work"
    [[ -f $RUNS ]] || printf 'target\truns\ttotal runs\tdate\tseconds\tresult\tinstrumented\n' >"$RUNS"
    before=$(awk -F'\t' -v t="$target" '$1 == t { total = $3 } END { print total + 0 }' "$RUNS")
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$target" "$runs" "$((before + runs))" "$(date -u +%Y-%m-%d)" \
        "$seconds" "$result" "$([[ $target == png_decode_fuzz ]] && echo "$pnginstrumented" || echo "$instrumented")" >>"$RUNS"
    echo "$target: $runs runs, $((before + runs)) in all, $result; corpus $(ls "$corpus" | wc -l) files"
done
exit $failed
