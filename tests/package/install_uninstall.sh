#!/usr/bin/env bash
# The installer as a user (or an administrator deploying it) runs it, under Wine in a prefix of
# its own: silent install, what it leaves on disk and in the registry, the installed program
# starting, silent uninstall with and without removing the settings. Needs DISPLAY.
#   install_uninstall.sh SETUP.EXE PROGRAM.EXE VERSION [SCREENSHOT_DIR]
# SETUP.EXE must run under this Wine (scripts/package.sh --test-installer makes one);
# PROGRAM.EXE is the program it must install. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
SETUP=$1
PROGRAM=$2
VERSION=$3
SHOTS=${4:-$ROOT/build/screens}
mkdir -p "$SHOTS"
source "$ROOT/tests/e2e/common.bash"
source "$ROOT/tests/package/prefix.bash"
own_prefix install vistrel.exe

UNINST_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vistrel'
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

key_exists() { $WINE64 reg query "$1" >/dev/null 2>&1; }
key_absent() { ! key_exists "$1"; }
value_exists() { $WINE64 reg query "$1" /v "$2" >/dev/null 2>&1; }
value_absent() { ! value_exists "$1" "$2"; }
# The data of value $2 of key $1, as `reg query` prints it.
value_of() {
    $WINE64 reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}
# Runs a Windows program and waits for every process it started (the uninstaller copies itself
# to the temporary folder and runs from there, so that it can delete itself).
run_and_wait() { $WINE64 "$@" >/dev/null 2>&1; local rc=$?; wait_wine_idle; return $rc; }

LOCALAPPDATA=$(win_env LOCALAPPDATA)
INSTDIR_WIN="$LOCALAPPDATA\\Programs\\Vistrel"
INSTDIR=$(unix_path "$INSTDIR_WIN")
START_MENU=$(unix_path "$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
DESKTOP=$(unix_path "$(win_env USERPROFILE)\\Desktop")

# What the user had before: the start with Windows on, and another program's start entry that
# must survive.
$WINE64 reg add "$RUN_KEY" /v Vistrel /d "\"$INSTDIR_WIN\\vistrel.exe\"" /f >/dev/null 2>&1
$WINE64 reg add "$RUN_KEY" /v OtherTool /d 'C:\other\tool.exe' /f >/dev/null 2>&1

echo "-- silent install for this user, with the desktop shortcut"
run_and_wait "$SETUP" /S /DESKTOP
check "the silent installer ends with success" test $? -eq 0
check "the program is in the user's programs folder" cmp -s "$PROGRAM" "$INSTDIR/vistrel.exe"
check "the uninstaller is beside it" test -f "$INSTDIR/uninstall.exe"
check "the Start-menu shortcut exists" test -f "$START_MENU/Vistrel.lnk"
check "the desktop shortcut exists (/DESKTOP)" test -f "$DESKTOP/Vistrel.lnk"
check "Apps and features has the entry" key_exists "$UNINST_KEY"
while IFS='|' read -r name want; do
    got=$(value_of "$UNINST_KEY" "$name")
    if [[ $got == "$want" ]]; then pass "entry $name is $want"; else fail "entry $name is '$got', not '$want'"; fi
done <<EOF
DisplayName|Vistrel
DisplayVersion|$VERSION
Publisher|Lumovant
DisplayIcon|$INSTDIR_WIN\\vistrel.exe,0
InstallLocation|$INSTDIR_WIN
UninstallString|"$INSTDIR_WIN\\uninstall.exe"
QuietUninstallString|"$INSTDIR_WIN\\uninstall.exe" /S
EOF
# The size in KiB that "Apps and features" shows: at least the program's own.
size=$(($(value_of "$UNINST_KEY" EstimatedSize)))
check "entry EstimatedSize covers the program ($size KiB)" test "$size" -ge $(($(stat -c %s "$PROGRAM") / 1024))

echo "-- the installed program, started from its Start-menu shortcut"
$WINE64 start /unix "$START_MENU/Vistrel.lnk" >/dev/null 2>&1
# A first start in a new prefix can be slow on a busy machine: up to 30 s.
main=""
for _ in 1 2 3; do main=$(wait_window Vistrel) && break; done
if [[ -n $main ]]; then
    pass "the installed program shows its main window"
    shoot "$main" "$SHOTS/installed-main-window.png"
    # While it runs, its file cannot be replaced or deleted: both give up, changing nothing.
    $WINE64 "$SETUP" /S >/dev/null 2>&1
    # 2, "aborted by the installer": what the winget manifest tells winget means the program runs.
    check "a silent install over the running program gives up with exit code 2" test $? -eq 2
    $WINE64 "$INSTDIR/uninstall.exe" /S >/dev/null 2>&1
    # The uninstaller's copy in the temporary folder (~nsuN.tmp\Un.exe) works on: wait for it.
    for _ in $(seq 300); do
        pgrep -f '~nsu[0-9A-F]*\.tmp.Un\.exe' >/dev/null || break
        sleep 0.1
    done
    check "a silent uninstall beside the running program leaves the program" cmp -s "$PROGRAM" "$INSTDIR/vistrel.exe"
    check "a silent uninstall beside the running program leaves its uninstaller" test -f "$INSTDIR/uninstall.exe"
    check "a silent uninstall beside the running program leaves its Start-menu shortcut" test -f "$START_MENU/Vistrel.lnk"
    check "a silent uninstall beside the running program leaves its Apps and features entry" key_exists "$UNINST_KEY"
    xdotool key alt+F4
else
    fail "the installed program shows its main window"
fi
# Closing saves the settings, as a user's first session would leave them.
check "the installed program ends when closed" wait_wine_idle
check "the program saved its settings on closing" key_exists "$SETTINGS_KEY"

echo "-- silent uninstall: settings kept"
run_and_wait "$INSTDIR/uninstall.exe" /S
check "the silent uninstaller ends with success" test $? -eq 0
check "no program file is left" test ! -e "$INSTDIR/vistrel.exe" -a ! -e "$INSTDIR/uninstall.exe"
check "the program folder is gone" test ! -e "$INSTDIR"
check "the Start-menu shortcut is gone" test ! -e "$START_MENU/Vistrel.lnk"
check "the desktop shortcut is gone" test ! -e "$DESKTOP/Vistrel.lnk"
check "the Apps and features entry is gone" key_absent "$UNINST_KEY"
check "the start with Windows is gone" value_absent "$RUN_KEY" Vistrel
check "another program's start entry stays" value_exists "$RUN_KEY" OtherTool
check "the settings stay" key_exists "$SETTINGS_KEY"

echo "-- reinstall into a folder of the user's choice; uninstall with the settings"
OWN_WIN='C:\Мои программы\Vistrel'
OWN=$(unix_path "$OWN_WIN")
# The folder goes last and unquoted, spaces and all, as the installer expects it: through cmd,
# since Wine would quote an argument that has spaces.
$WINE64 cmd /c "$($WINE64 winepath -w "$SETUP" | tr -d '\r\n') /S /D=$OWN_WIN" >/dev/null 2>&1
check "the silent install into the chosen folder ends with success" test $? -eq 0
wait_wine_idle
check "the program is in the chosen folder" cmp -s "$PROGRAM" "$OWN/vistrel.exe"
check "no desktop shortcut unless asked for" test ! -e "$DESKTOP/Vistrel.lnk"
check "the Start-menu shortcut exists again" test -f "$START_MENU/Vistrel.lnk"
check "the settings are still there for the reinstalled program" key_exists "$SETTINGS_KEY"
# A file of the user's own in the program folder is not ours to delete.
echo "notes" >"$OWN/notes.txt"
# The start with Windows of a portable copy elsewhere, whose path begins as the installed one's.
PORTABLE_ENTRY="\"$OWN_WIN 2\\vistrel.exe\" /tray"
$WINE64 reg add "$RUN_KEY" /v Vistrel /d "$PORTABLE_ENTRY" /f >/dev/null 2>&1
run_and_wait "$OWN/uninstall.exe" /S /REMOVESETTINGS
check "the uninstaller with /REMOVESETTINGS ends with success" test $? -eq 0
check "no program file is left in the chosen folder" test ! -e "$OWN/vistrel.exe" -a ! -e "$OWN/uninstall.exe"
check "the user's own file and so its folder stay" test -f "$OWN/notes.txt"
check "the Start-menu shortcut is gone again" test ! -e "$START_MENU/Vistrel.lnk"
check "the Apps and features entry is gone again" key_absent "$UNINST_KEY"
check "the settings key is gone (/REMOVESETTINGS)" key_absent "$SETTINGS_KEY"
check "the maker's key, now empty, is gone" key_absent 'HKCU\Software\Lumovant'
check "another program's start entry still stays" value_exists "$RUN_KEY" OtherTool
# (reg prints the Cyrillic folder as question marks: its end is compared.)
portable_entry_stays() { [[ $(value_of "$RUN_KEY" Vistrel) == *'Vistrel 2\vistrel.exe" /tray' ]]; }
check "a portable copy's start with Windows stays" portable_entry_stays
