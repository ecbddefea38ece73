#!/usr/bin/env bash
# The same sources give the same release: no time stamp in the programs' PE headers, zips dated
# SOURCE_DATE_EPOCH (by default the last commit's time) with their entries in order, and a second
# build from a copy of the sources in another folder, packaged again, gives the same SHA256SUMS
# as DIST.
#   reproducible.sh [DIST]    (default dist/, made by scripts/package.sh from build/)
# Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
DIST=$(realpath "${1:-$ROOT/dist}")
CACHE="${VISTREL_CACHE:-$HOME/.cache/vistrel}"
source "$ROOT/tests/e2e/common.bash"

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct)}

for arch in x86_64 i686; do
    check "the $arch program's PE header carries no time stamp" python3 - "$ROOT/build/$arch/vistrel.exe" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
assert data[pe:pe + 4] == b"PE\0\0"
sys.exit(struct.unpack_from("<I", data, pe + 8)[0] != 0)
EOF
done

for zip in "$DIST"/Vistrel-*.zip; do
    check "$(basename "$zip"): entries in name order, each dated SOURCE_DATE_EPOCH" \
        python3 - "$zip" "$epoch" <<'EOF'
import sys, time, zipfile
infos = zipfile.ZipFile(sys.argv[1]).infolist()
want = list(time.gmtime(int(sys.argv[2]))[:6])
want[5] -= want[5] % 2  # a zip keeps the time in 2 s steps
names = [i.filename for i in infos]
ok = names == sorted(names) and names and all(list(i.date_time) == want for i in infos)
sys.exit(not ok)
EOF
done

# The second build: the 64-bit program only (the 32-bit one is built with the same flags, and
# building it again would double the time), from a copy of the sources, in a folder of its own,
# never through the compiler cache. Its program is kept in the cache folder under a digest of
# everything that goes into it (the sources, the build files, the compiler, CMake, libjpeg-turbo
# and this script), so a run whose inputs a clean build has already seen reuses that program.
TMP=$(mktemp -d /tmp/vistrel-repro.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/src" "$TMP/build"
tar -C "$ROOT" -cf - CMakeLists.txt cmake src bench | tar -C "$TMP/src" -xf -
inputs_digest() {
    {
        (cd "$TMP/src" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
        x86_64-w64-mingw32-g++-posix --version
        cmake --version
        ninja --version
        sha256sum <"$CACHE/libjpeg-turbo-x86_64/lib/libjpeg.a"
        sha256sum <"${BASH_SOURCE[0]}"
    } | sha256sum | cut -c1-32
}
KEPT=$CACHE/clean-builds/$(inputs_digest)
second_build() {
    mkdir -p "$TMP/build/x86_64"
    if [[ -f $KEPT/vistrel.exe ]]; then
        echo "the clean build of these inputs is kept in $KEPT" >&2
        cp "$KEPT/vistrel.exe" "$TMP/build/x86_64/vistrel.exe"
        cp "$KEPT/CMakeCache.txt" "$TMP/build/x86_64/CMakeCache.txt"
    else
        CCACHE_DISABLE=1 cmake -S "$TMP/src" -B "$TMP/build/x86_64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$TMP/src/cmake/mingw-x86_64.cmake" \
            -DVISTREL_JPEG_PREFIX="$CACHE/libjpeg-turbo-x86_64" -DVISTREL_TESTS=OFF >/dev/null &&
            CCACHE_DISABLE=1 cmake --build "$TMP/build/x86_64" --target vistrel -- -j"$(nproc)" >"$TMP/build.log" 2>&1 ||
            { tail -20 "$TMP/build.log" >&2; return 1; }
        mkdir -p "$KEPT.new"
        cp "$TMP/build/x86_64/vistrel.exe" "$TMP/build/x86_64/CMakeCache.txt" "$KEPT.new/"
        rm -rf "$KEPT" && mv "$KEPT.new" "$KEPT"
        # Only the latest few source states are worth keeping.
        ls -dt "$CACHE"/clean-builds/*/ | tail -n +9 | xargs -r rm -rf
    fi
    ln -s "$ROOT/build/i686" "$TMP/build/i686"
    SOURCE_DATE_EPOCH=$epoch bash "$ROOT/scripts/package.sh" --build "$TMP/build" --out "$TMP/dist" 2>/dev/null
}
if second_build; then
    check "the 64-bit program built again in another folder is the same file" \
        cmp -s "$ROOT/build/x86_64/vistrel.exe" "$TMP/build/x86_64/vistrel.exe"
    check "packaged again, the release has the same SHA256SUMS" cmp -s "$DIST/SHA256SUMS" "$TMP/dist/SHA256SUMS"
    diff "$DIST/SHA256SUMS" "$TMP/dist/SHA256SUMS" >&2
else
    fail "the 64-bit program built again in another folder: the build failed"
fi
