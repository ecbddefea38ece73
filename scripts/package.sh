#!/usr/bin/env bash
# Makes the release from the two built programs (scripts/build.sh x86_64 and i686): the installer
# Vistrel-<version>-setup.exe, the portable Vistrel-<version>-win64.zip and -win32.zip, their
# SHA256SUMS, and the package managers' manifests for them (winget/, scoop/), in dist/. The same
# sources give the same bytes: the only date that goes in is SOURCE_DATE_EPOCH (by default the
# last commit's time).
#
# Given a certificate (VISTREL_SIGN_PFX, VISTREL_SIGN_PASSWORD and, for a time stamp,
# VISTREL_SIGN_TIMESTAMP_URL: see scripts/sign.sh), both programs, the installer and the
# uninstaller it writes are signed; without one, nothing is.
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

# A run that fails leaves no release: the last one's files go first, and what was made of this
# one goes with the failure (the installer under test is the caller's to remove).
remove_release() {
    rm -f "$OUT"/Vistrel-*-setup.exe "$OUT"/Vistrel-*-win64.zip "$OUT"/Vistrel-*-win32.zip "$OUT/SHA256SUMS"
    rm -rf "$OUT/winget" "$OUT/scoop"
}
MADE=no
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"; [[ -n $TEST_INSTALLER || $MADE == yes ]] || remove_release' EXIT
[[ -n $TEST_INSTALLER ]] || { mkdir -p "$OUT" && remove_release; }

# A setting of packaging/release.conf.
conf() {
    local value
    value=$(sed -n "s/^$1=//p" "$ROOT/packaging/release.conf")
    [[ -n $value ]] || { log "packaging/release.conf sets no $1"; exit 1; }
    printf '%s' "$value"
}
PUBLISHER=$(conf PUBLISHER)
PUBLISHER_URL=$(conf PUBLISHER_URL)

# Signing is asked for by the certificate alone; a password or a time-stamp server without one is
# a release someone meant to sign, not one to make unsigned.
SIGN=no
if [[ -n ${VISTREL_SIGN_PFX:-} ]]; then
    SIGN=yes
    # The installer maker runs its signing hooks from the script's folder.
    VISTREL_SIGN_PFX=$(realpath -m -- "$VISTREL_SIGN_PFX")
elif [[ -n ${VISTREL_SIGN_PASSWORD:-} || -n ${VISTREL_SIGN_TIMESTAMP_URL:-} ]]; then
    log "VISTREL_SIGN_PASSWORD or VISTREL_SIGN_TIMESTAMP_URL is set but VISTREL_SIGN_PFX is not: name the certificate, or unset them for an unsigned release"
    exit 1
fi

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

# Signed copies of the two programs go into the installer and the zips; the builds stay as built.
if [[ $SIGN == yes ]]; then
    mkdir -p "$STAGE/x86_64" "$STAGE/i686"
    cp "$EXE64" "$STAGE/x86_64/vistrel.exe"
    cp "$EXE32" "$STAGE/i686/vistrel.exe"
    EXE64=$STAGE/x86_64/vistrel.exe
    EXE32=$STAGE/i686/vistrel.exe
    bash "$ROOT/scripts/sign.sh" "$EXE64" "$EXE32"
fi

kib() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
installer() {  # $1 the installer's own machine code, $2 the output file
    local sign=()
    # The installer maker signs the uninstaller before packing it, and the installer last.
    [[ $SIGN == yes ]] && sign=(-DSIGN_COMMAND="bash \"$ROOT/scripts/sign.sh\"")
    makensis -V2 -INPUTCHARSET UTF8 \
        -DTARGET="$1" -DOUTFILE="$2" "${sign[@]}" \
        -DVERSION="$VERSION" -DVERSION_QUAD="$VERSION_QUAD" \
        -DPUBLISHER="$PUBLISHER" -DPUBLISHER_URL="$PUBLISHER_URL" \
        -DEXE64="$EXE64" -DEXE32="$EXE32" -DEXE64_KB="$(kib "$EXE64")" -DEXE32_KB="$(kib "$EXE32")" \
        -DICON="$ROOT/src/resources/vistrel.ico" \
        "$ROOT/packaging/Vistrel.nsi" >&2 ||
        { rm -f "$2"; log "the installer $(basename "$2") could not be made"; exit 1; }
}

if [[ -n $TEST_INSTALLER ]]; then
    mkdir -p "$(dirname "$TEST_INSTALLER")"
    installer amd64-unicode "$TEST_INSTALLER"
    exit 0
fi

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
log "$name: manifests for winget and Scoop"
python3 "$ROOT/packaging/make_manifests.py" --dist "$OUT" --version "$VERSION" \
    --conf "$ROOT/packaging/release.conf"
MADE=yes
log "made in $OUT:"
sed 's/^/    /' "$OUT/SHA256SUMS" >&2
