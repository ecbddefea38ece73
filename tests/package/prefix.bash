# Sourced by the installer checks after tests/e2e/common.bash: Wine in a prefix of the check's own.

# A Cyrillic folder name on Wine's command line needs a locale the host has (ru_RU need not
# exist); the installer and uninstaller are Unicode programs, so the ANSI code page is no matter.
# Under it they speak English: where the language is what is checked, the locale is set per run.
WINE64="env LC_ALL=C.UTF-8 /usr/lib/wine/wine64"

# A prefix and a home of its own, both gone when the check ends: Wine links the user's desktop to
# $HOME, and its menu builder would copy Start-menu shortcuts into the host's menus. $1 names the
# temporary folder, $2 is the program Wine frames itself ("" for all). Sets TMP.
own_prefix() {
    TMP=$(mktemp -d "/tmp/vistrel-$1.XXXXXX")
    export HOME=$TMP/home WINEPREFIX=$TMP/prefix
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
    mkdir -p "$HOME"
    trap 'stop_wine; rm -rf "$TMP"' EXIT
    init_prefix
    set_managed "$2" N
}

# Waits until no Windows process of the prefix runs; ends them if that takes too long.
wait_wine_idle() { timeout 120 "$WINESERVER" -w || { "$WINESERVER" -k; return 1; }; }
# A Windows environment variable (LOCALAPPDATA, APPDATA ...) as the prefix has it.
win_env() { $WINE64 cmd /c "echo %$1%" | tr -d '\r\n'; }
# A Windows path as a Unix one.
unix_path() { $WINE64 winepath -u "$1" 2>/dev/null | tr -d '\r\n'; }
