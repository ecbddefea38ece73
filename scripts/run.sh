#!/usr/bin/env bash
# Builds Vistrel (x86_64) and starts it under Wine: on $DISPLAY, or on a fresh Xvfb when there
# is no display. The program's settings live in its own Wine prefix and persist between runs.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh" x86_64 >/dev/null
source "$ROOT/scripts/wine-env.sh"
export WINEPREFIX="${WINEPREFIX:-$HOME/.local/share/vistrel/wine}"

managed=Y
if [[ -z ${DISPLAY:-} ]]; then
    start_xvfb
    trap 'stop_wine; stop_xvfb' EXIT
    managed=N
    echo "No display: Vistrel runs on a fresh Xvfb at $DISPLAY (take a screenshot with: DISPLAY=$DISPLAY import -window root shot.png)."
fi
init_prefix
set_managed vistrel.exe "$managed"
echo "Starting Vistrel (WINEPREFIX=$WINEPREFIX)."
$WINE64 "$ROOT/build/x86_64/vistrel.exe"
