#!/usr/bin/env bash
# The import tables of the built programs name only the system's known DLLs, and COMCTL32, which
# the manifest takes from the side-by-side store: Windows looks for any other DLL in the
# program's own folder first, before the program's first instruction, where nothing it does can
# narrow the search. Everything else is loaded at run time from the system folder.
#   imports.sh PROGRAM.EXE...
# Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/common/known_dlls.bash"

pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; }

# The names of program $1's import table that are neither known DLLs nor COMCTL32; fails when
# the table cannot be read.
unsafe_imports() {
    local names name
    names=$(imported_dlls "$1")
    [[ $names == *kernel32* ]] || return 1
    for name in $names; do
        known_dll "$name" || [[ $name == comctl32 ]] || echo "$name"
    done
}

# The check itself, on a program linked to a DLL that is not a known one.
FIXTURE=$(mktemp -d)
trap 'rm -rf "$FIXTURE"' EXIT
printf '#include <windows.h>\n#include <uxtheme.h>\nint main() { return IsThemeActive(); }\n' >"$FIXTURE/f.c"
if x86_64-w64-mingw32-gcc -o "$FIXTURE/f.exe" "$FIXTURE/f.c" -luxtheme 2>/dev/null; then
    if [[ $(unsafe_imports "$FIXTURE/f.exe") == uxtheme ]]; then
        pass "the import check catches a program linked to uxtheme"
    else
        fail "the import check catches a program linked to uxtheme"
    fi
else
    fail "the import check's fixture builds"
fi

for program in "$@"; do
    label=$(basename "$(dirname "$program")")/$(basename "$program")
    if [[ ! -f $program ]]; then
        fail "$label is built"
        continue
    fi
    if ! bad=$(unsafe_imports "$program"); then
        fail "$label: its import table is read"
    elif [[ -z $bad ]]; then
        pass "$label imports only known DLLs and COMCTL32 ($(echo $(imported_dlls "$program")))"
    else
        fail "$label imports DLLs Windows would take from its folder: $(echo $bad)"
    fi
done
