#!/usr/bin/env bash
# The walk of wake_ups_main.sh over the help window and the About box. Needs DISPLAY and
# WINEPREFIX set up by the test script. Prints PASS/FAIL lines.
WALK_BOXES=yes exec bash "$(dirname "${BASH_SOURCE[0]}")/wake_ups_main.sh" "$@"
