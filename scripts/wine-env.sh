# Sourced by the run and test scripts: Wine and an X display for the Windows build.

# The Russian ANSI code page (1251) inside Wine; the locale need not exist on the host.
WINE64="env LC_ALL=ru_RU.UTF-8 /usr/lib/wine/wine64"
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # never offer the .NET or HTML add-ons

XVFB_PID=""

# Starts Xvfb on the first free display number from $1 on and exports DISPLAY.
start_xvfb() {
    local n=${1:-90} size=${2:-1280x1024x24}
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on :$n" >&2
    return 1
}

stop_xvfb() {
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    fi
}

# Creates the Wine prefix in $WINEPREFIX if it is new.
init_prefix() {
    mkdir -p "$WINEPREFIX"
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        $WINE64 wineboot -i >/dev/null 2>&1
        "$WINESERVER" -w
    fi
}

# With no window manager (a bare Xvfb) Wine should draw the window frames itself and not wait
# for a manager that never answers: $1 is the program (or "" for all), $2 Y or N.
set_managed() {
    local key='HKCU\Software\Wine\X11 Driver'
    [[ -n $1 ]] && key="HKCU\\Software\\Wine\\AppDefaults\\$1\\X11 Driver"
    $WINE64 reg add "$key" /v Managed /d "$2" /f >/dev/null 2>&1
    "$WINESERVER" -w
}

stop_wine() {
    [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] && "$WINESERVER" -k >/dev/null 2>&1
    true
}
