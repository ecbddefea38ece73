#!/usr/bin/env bash
# The walk of wake_ups_options.sh over the picture's two option windows. Needs DISPLAY and
# WINEPREFIX set up by the test script. Prints PASS/FAIL lines.
WALK_CELLS="5 6" WALK_OPTIONS=no exec bash "$(dirname "${BASH_SOURCE[0]}")/wake_ups_options.sh" "$@"
