#!/usr/bin/env bash
# Makes the release from the two built programs (scripts/build.sh x86_64 and i686): the installer
# Vistrel-<version>-setup.exe, the portable Vistrel-<version>-win64.zip and -win32.zip, and their
# SHA256SUMS, in dist/. The same sources give the same bytes: the only date that goes in is
# SOURCE_DATE_EPOCH (by default the last commit's time).
#
#   bash scripts/package.sh [--build DIR] [--out DIR]
#   bash scripts/package.sh [--build DIR] --test-installer FILE
#
# --build: the folder holding x86_64/ and i686/ (default build/). --test-installer: only the
# installer, compiled as a 64-bit program, for a Wine that runs no 32-bit code.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build
OUT=$ROOT/dist
TEST_INSTALLER=""
while (($#)); do
    case $1 in
    --build) BUILD=$(realpath "$2"); shift 2 ;;
    --out) OUT=$(realpath -m "$2"); shift 2 ;;
    --test-installer) TEST_INSTALLER=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--out DIR | --test-installer FILE]" >&2; exit 2 ;;
    esac
done

log() { printf '[package] %s\n' "$*" >&2; }

EXE64=$BUILD/x86_64/vistrel.exe
EXE32=$BUILD/i686/vistrel.exe
for exe in "$EXE64" "$EXE32"; do
    [[ -f $exe ]] || { log "missing $exe: build it first (scripts/build.sh x86_64, i686)"; exit 1; }
done

# The version of the build, as CMake took it from the project.
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}
VERSION=$(project_version "$BUILD/x86_64")
if [[ -z $VERSION || $VERSION != "$(project_version "$BUILD/i686")" ]]; then
    log "the two builds disagree on the version ('$VERSION'): rebuild both"
    exit 1
fi
IFS=. read -r -a parts <<<"$VERSION"
while ((${#parts[@]} < 4)); do parts+=(0); done
VERSION_QUAD=$(IFS=.; echo "${parts[*]:0:4}")

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    if SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null) && [[ -n $SOURCE_DATE_EPOCH ]]; then
        :
    else
        SOURCE_DATE_EPOCH=$(stat -c %Y "$ROOT/CMakeLists.txt")
        log "no git history: dates taken from CMakeLists.txt ($SOURCE_DATE_EPOCH)"
    fi
fi
export SOURCE_DATE_EPOCH

kib() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
installer() {  # $1 the installer's own machine code, $2 the output file
    makensis -V2 -INPUTCHARSET UTF8 \
        -DTARGET="$1" -DOUTFILE="$2" \
        -DVERSION="$VERSION" -DVERSION_QUAD="$VERSION_QUAD" \
        -DEXE64="$EXE64" -DEXE32="$EXE32" -DEXE64_KB="$(kib "$EXE64")" -DEXE32_KB="$(kib "$EXE32")" \
        -DICON="$ROOT/src/resources/vistrel.ico" \
        "$ROOT/packaging/Vistrel.nsi" >&2
}

if [[ -n $TEST_INSTALLER ]]; then
    mkdir -p "$(dirname "$TEST_INSTALLER")"
    installer amd64-unicode "$TEST_INSTALLER"
    exit 0
fi

mkdir -p "$OUT"
rm -f "$OUT"/Vistrel-*-setup.exe "$OUT"/Vistrel-*-win64.zip "$OUT"/Vistrel-*-win32.zip "$OUT/SHA256SUMS"
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT

# The read-me as Notepad reads it on any Windows: UTF-8 with its mark, CR LF line ends.
{
    printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$VERSION/g" -e 's/$/\r/' "$ROOT/packaging/readme.txt"
} >"$STAGE/readme.txt"

name=Vistrel-$VERSION
log "$name: installer"
installer x86-unicode "$OUT/$name-setup.exe"
log "$name: portable zips"
# The settings file beside the program makes an unpacked zip a portable copy: its settings are
# kept there, not in the registry. The installer has none.
portable="Vistrel.ini=$ROOT/packaging/Vistrel.ini"
python3 "$ROOT/packaging/make_zip.py" "$OUT/$name-win64.zip" vistrel.exe="$EXE64" readme.txt="$STAGE/readme.txt" "$portable"
python3 "$ROOT/packaging/make_zip.py" "$OUT/$name-win32.zip" vistrel.exe="$EXE32" readme.txt="$STAGE/readme.txt" "$portable"
(cd "$OUT" && sha256sum "$name-setup.exe" "$name-win32.zip" "$name-win64.zip" >SHA256SUMS)
log "made in $OUT:"
sed 's/^/    /' "$OUT/SHA256SUMS" >&2
