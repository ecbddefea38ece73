#!/usr/bin/env bash
# The installer in a Downloads folder beside DLLs planted under the names of system DLLs, and its
# uninstaller beside the same in the program's folder: none of them may run. Windows looks in a
# program's own folder first for every DLL that is not one of its known DLLs; Wine does the same
# for the DLLs it is told to prefer as native copies (WINEDLLOVERRIDES=name=n,b).
# The names: those an installer of this kind is known to load from its own folder, what the
# installer's import table names, and every DLL the installer's and the uninstaller's processes
# load in a first round (Wine's load log), less the known DLLs. A DLL that leaves a mark when
# loaded (tests/e2e/tools/mark_dll.cpp) is copied under each name beside setup.exe, and then
# beside uninstall.exe, and each is run as a user runs it (its first page shown, then silently).
#   planted_dlls.sh SETUP.EXE MARK.DLL
# SETUP.EXE must run under this Wine (scripts/package.sh --test-installer makes one). Needs
# DISPLAY. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
SETUP=$1
MARK_DLL=$2
SHOTS=$ROOT/build/screens
source "$ROOT/tests/e2e/common.bash"
source "$ROOT/tests/package/prefix.bash"
source "$ROOT/tests/common/known_dlls.bash"
own_prefix planted ""

# Loaded from an installer's own folder by installers of this kind, as reported for them.
REPORTED="uxtheme userenv setupapi apphelp propsys dwmapi cryptbase oleacc version profapi ntmarta
    clbcatq cryptsp rsaenh sspicli wow64 shfolder textshaping mpr netapi32 wtsapi32 wininet urlmon
    riched20 msftedit msimg32 winmm comres bcrypt iertutil"
REPORTED=$(echo $REPORTED)

DOWNLOADS=$WINEPREFIX/drive_c/users/Public/Downloads
mkdir -p "$DOWNLOADS"
cp "$SETUP" "$DOWNLOADS/setup.exe"
LOCALAPPDATA=$(win_env LOCALAPPDATA)
INSTDIR=$(unix_path "$LOCALAPPDATA\\Programs\\Vistrel")

some_window() { [[ -n $(xdotool search --onlyvisible --name '.' 2>/dev/null) ]]; }
# Runs program $1 (a Unix path) with its first page shown for a moment, then silently with the
# rest of the line ($2...); both runs end before this returns.
run_both_ways() {
    local program=$1
    shift
    $WINE64 "$program" >/dev/null 2>&1 &
    wait_until 20 some_window
    sleep 1
    "$WINESERVER" -k >/dev/null 2>&1
    wait
    $WINE64 "$program" /S "$@" >/dev/null 2>&1
    local rc=$?
    wait_wine_idle
    return $rc
}
# The DLLs the processes of program $2 loaded, from Wine's load log $1 (with process ids).
loaded_in_log() {
    local pid
    for pid in $(grep -o "^[0-9a-f]*:[0-9a-f]*:trace:loaddll:[a-z_]* Loaded L\"[^\"]*\\\\$2\"" "$1" | cut -d: -f1 | sort -u); do
        grep "^$pid:" "$1" | grep -o 'Loaded L"[^"]*\.dll"' | sed 's/.*\\\\//; s/"$//' | tr 'A-Z' 'a-z' | sed 's/\.dll$//'
    done
}
# Plants the mark under every name of $2... in folder $1; prints the names planted.
plant() {
    local dir=$1 name
    shift
    for name in "$@"; do
        known_dll "$name" && continue
        [[ $WITH_KNOWN == *" $name "* ]] && continue
        [[ -f $dir/$name.dll ]] && continue
        cp "$MARK_DLL" "$dir/$name.dll"
        echo "$name"
    done
}
marks_in() { (cd "$1" && ls -- *.mark 2>/dev/null | sed 's/\.dll\.mark$//' | tr '\n' ' '); }

echo "-- first round, nothing planted: what the installer and the uninstaller load"
LOG=$TMP/loaddll.log
WINEDEBUG=+pid,+loaddll run_both_ways "$DOWNLOADS/setup.exe" 2>"$LOG"
check "the installer installs" test -f "$INSTDIR/uninstall.exe"
setup_names=$(loaded_in_log "$LOG" setup.exe | sort -u)
cp "$INSTDIR/uninstall.exe" "$TMP/uninstall.exe"
WINEDEBUG=+pid,+loaddll run_both_ways "$INSTDIR/uninstall.exe" 2>"$LOG"
check "the uninstaller uninstalls" test ! -e "$INSTDIR/uninstall.exe"
uninstall_names=$(loaded_in_log "$LOG" uninstall.exe | sort -u)
rm -f "$LOG"

echo "-- second round: the installer beside the planted DLLs"
with_known
echo "loaded by the system's own DLLs, not planted:$WITH_KNOWN"
tried=$(plant "$DOWNLOADS" $REPORTED $(imported_dlls "$SETUP") $setup_names $uninstall_names | tr '\n' ' ')
echo "planted beside setup.exe: $tried"
overrides=$(echo $tried | tr ' ' ',')
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$overrides=n,b"
run_both_ways "$DOWNLOADS/setup.exe"
check "the installer installs beside them" test -f "$INSTDIR/uninstall.exe"
marks=$(marks_in "$DOWNLOADS")
if [[ -z $marks ]]; then pass "no DLL planted beside the installer ran"; else fail "DLLs planted beside the installer ran: $marks"; fi

echo "-- the uninstaller beside the planted DLLs"
if [[ -f $INSTDIR/uninstall.exe ]]; then
    plant "$INSTDIR" $tried >/dev/null
    run_both_ways "$INSTDIR/uninstall.exe"
    check "the uninstaller uninstalls beside them" test ! -e "$INSTDIR/uninstall.exe"
    marks=$(marks_in "$INSTDIR")
    if [[ -z $marks ]]; then pass "no DLL planted beside the uninstaller ran"; else fail "DLLs planted beside the uninstaller ran: $marks"; fi
else
    fail "the uninstaller is there to be tried"
fi
true
