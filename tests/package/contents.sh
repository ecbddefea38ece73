#!/usr/bin/env bash
# What the release holds: the files named for the project's version and listed in SHA256SUMS, each
# zip the right program and the read-me, the installer a 32-bit program (so that it runs on 32-bit
# and 64-bit Windows), and every program's version resource saying the project's version.
#   contents.sh [DIST]    (default dist/, made by scripts/package.sh from build/)
# Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
DIST=$(realpath "${1:-$ROOT/dist}")
source "$ROOT/tests/e2e/common.bash"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ROOT/build/x86_64/CMakeCache.txt")
IFS=. read -r -a parts <<<"$version"
while ((${#parts[@]} < 4)); do parts+=(0); done
quad=$(IFS=.; echo "${parts[*]:0:4}")
name=Vistrel-$version
TMP=$(mktemp -d /tmp/vistrel-contents.XXXXXX)
trap 'rm -rf "$TMP"' EXIT

listed=$(cut -d' ' -f3 "$DIST/SHA256SUMS" 2>/dev/null | tr '\n' ' ')
check "SHA256SUMS lists the installer and the two zips of version $version" \
    test "$listed" = "$name-setup.exe $name-win32.zip $name-win64.zip "
check "SHA256SUMS matches the files" bash -c "cd '$DIST' && sha256sum --quiet -c SHA256SUMS"

# The PE machine of file $1: 14c (x86) or 8664 (x64).
machine() {
    python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", d, 0x3C)[0]
print("%x" % struct.unpack_from("<H", d, pe + 4)[0])' "$1" 2>/dev/null
}
check "the installer is a 32-bit x86 program" test "$(machine "$DIST/$name-setup.exe")" = 14c

while read -r zip arch pe; do
    dir=$TMP/$zip
    mkdir -p "$dir"
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
        "$DIST/$name-$zip.zip" "$dir" 2>/dev/null
    check "$zip.zip holds the program, the read-me and the portable settings file, nothing else" \
        test "$(cd "$dir" && find . -type f | sort | tr '\n' ' ')" = "./Vistrel.ini ./readme.txt ./vistrel.exe "
    check "$zip.zip's settings file is the one a portable copy starts with" \
        cmp -s "$dir/Vistrel.ini" "$ROOT/packaging/Vistrel.ini"
    check "$zip.zip holds the $arch program" cmp -s "$dir/vistrel.exe" "$ROOT/build/$arch/vistrel.exe"
    check "$zip.zip's program is built for machine $pe" test "$(machine "$dir/vistrel.exe")" = "$pe"
done <<EOF
win64 x86_64 8664
win32 i686 14c
EOF
readme=$TMP/win64/readme.txt
check "the read-me is UTF-8 with its mark, CR LF line ends, and names the version" python3 - "$readme" "$version" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
text = data[3:].decode("utf-8")
ok = (data.startswith(b"\xef\xbb\xbf") and data.count(b"\n") == data.count(b"\r\n") > 0
      and "Vistrel " + sys.argv[2] in text)
sys.exit(not ok)
EOF
check "the read-me has a Russian part, then an English one, each naming both zips" python3 - "$readme" "$name" <<'EOF'
import sys
text = open(sys.argv[1], encoding="utf-8-sig").read()
_, sep_ru, rest = text.partition("— Русский —")
russian, sep_en, english = rest.partition("— English —")
zips = [sys.argv[2] + "-win64.zip", sys.argv[2] + "-win32.zip"]
ok = (sep_ru and sep_en and all(z in part for z in zips for part in (russian, english))
      and "Установка не нужна" in russian and "No installation is needed" in english)
sys.exit(not ok)
EOF

# The version resource (and the program's manifest) as windres reads it back from the file.
while read -r what file; do
    rc=$TMP/$what.rc
    x86_64-w64-mingw32-windres -J coff -i "$file" -O rc -o "$rc" 2>/dev/null
    check "$what: the version resource says $version" \
        grep -q "VALUE \"ProductVersion\", \"$version\"" "$rc"
    check "$what: the file version is $quad" \
        grep -q "FILEVERSION ${quad//./, }\$" "$rc"
    if [[ $what != installer ]]; then
        check "$what: the manifest names version $quad" \
            grep -q "name=\"\"Lumovant.Vistrel\"\" version=\"\"$quad\"\"" "$rc"
    fi
done <<EOF
x86_64-program $ROOT/build/x86_64/vistrel.exe
i686-program $ROOT/build/i686/vistrel.exe
installer $DIST/$name-setup.exe
EOF
