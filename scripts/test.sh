#!/usr/bin/env bash
# Runs every test: the portable core natively (AddressSanitizer and UndefinedBehaviorSanitizer),
# the Windows tests under Wine on their own Xvfb with a fresh Wine prefix, the program as a user
# starts it, the 32-bit build, and the release: its packages and manifests, that they are
# reproducible, the installer under Wine, and the release signed. Ends with a table of each
# phase's seconds and "N passed, N failed".
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
# The release under test is the unsigned one (the signing check makes its own certificate): a
# maintainer's certificate in the environment stays out of the run.
unset VISTREL_SIGN_PFX VISTREL_SIGN_PASSWORD VISTREL_SIGN_TIMESTAMP_URL

# Each phase's wall-clock seconds, printed as a table at the end so the slow one is seen at once.
usec() { echo "${EPOCHREALTIME/./}"; }
seconds() { printf '%d.%d' $(($1 / 1000000)) $(($1 % 1000000 / 100000)); }
PHASES=()
run_start=$(usec)
phase_start=$run_start
phase() {  # ends the running phase under the name $1
    local now
    now=$(usec)
    PHASES+=("$(printf '%-32s %7s' "$1" "$(seconds $((now - phase_start)))")")
    phase_start=$now
}

bash scripts/setup.sh || { echo "0 passed, 1 failed"; exit 1; }
phase "set-up"

RESULTS=$ROOT/build/results
rm -rf "$RESULTS"
mkdir -p "$RESULTS"
passed=0
failed=0

# Adds the counts of a gtest XML report (a missing report is one failure).
count_gtest() {
    local xml=$1 tests failures errors
    if [[ ! -s $xml ]]; then
        echo "no report: $xml" >&2
        failed=$((failed + 1))
        return
    fi
    read -r tests failures errors < <(sed -n 's/.*<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)" disabled="[0-9]*" errors="\([0-9]*\)".*/\1 \2 \3/p' "$xml" | head -n1)
    passed=$((passed + tests - failures - errors))
    failed=$((failed + failures + errors))
}
# Adds the PASS and FAIL lines of a script's results file.
count_lines() {
    passed=$((passed + $(grep -c '^PASS' "$1")))
    failed=$((failed + $(grep -c '^FAIL' "$1")))
}
# A step that is one check of its own (a build).
count_step() {
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

echo "== the shape of the sources"
count_step bash scripts/check_sources.sh

echo "== native tests"
native_built=no
bash scripts/build.sh native && native_built=yes
phase "native build"
[[ $native_built == yes ]] && build/native/vistrel_tests --gtest_output="xml:$RESULTS/native.xml"
count_gtest "$RESULTS/native.xml"
phase "native tests"

echo "== Windows build (x86_64)"
count_step bash scripts/build.sh x86_64
phase "Windows build (x86_64)"

# The rest runs in lanes side by side: the Windows tests and the end-to-end scripts mostly wait
# (for Wine, the screen, the program's timers), while the release lane compiles, at a lower
# priority so that the timing of the others is kept. Each lane writes its output to
# $RESULTS/<lane>.log and its steps' seconds to $RESULTS/<lane>.phases; nothing of one lane
# (display, prefix, processes) is seen by another.
source scripts/wine-env.sh
lane() {  # $1 name, $2... the command
    local name=$1 start
    shift
    start=$(usec)
    "$@" >"$RESULTS/$name.log" 2>&1
    printf '%-32s %7s\n' "  lane: $name" "$(seconds $(($(usec) - start)))" >>"$RESULTS/$name.phases"
}
step_start=0
step() {  # within a lane: ends its running step under the name $1
    local now
    now=$(usec)
    printf '%-32s %7s\n' "    $1" "$(seconds $((now - step_start)))" >>"$RESULTS/$2.phases"
    step_start=$now
}
# A fresh prefix and display for one lane; both go when the lane's shell ends.
lane_wine() {
    export WINEPREFIX
    WINEPREFIX=$(mktemp -d /tmp/vistrel-wine.XXXXXX)
    trap 'stop_wine; stop_xvfb; rm -rf "$WINEPREFIX"' EXIT
    start_xvfb && init_prefix
}
# A step that is one check of its own, as a PASS or FAIL line.
check_step() {
    local name=$1
    shift
    if "$@"; then echo "PASS $name"; else echo "FAIL $name"; fi
}

# The Windows tests, in $2 shards (gtest's own sharding) of which this lane runs number $1: each
# test starts a program of its own, so the shards share nothing but the screenshots' folder.
windows_tests() {
    lane_wine || { echo "FAIL Wine or Xvfb did not start"; return; }
    # No window manager here: the test program's windows are framed by Wine itself.
    set_managed vistrel_wintests.exe N
    [[ -f build/x86_64/vistrel_wintests.exe ]] || return
    mkdir -p "$ROOT/build/screens"
    (cd "$RESULTS" && GTEST_SHARD_INDEX=$(($1 - 1)) GTEST_TOTAL_SHARDS=$2 VISTREL_SCREENS="$ROOT/build/screens" \
        timeout 900 $WINE64 "$ROOT/build/x86_64/vistrel_wintests.exe" --gtest_output="xml:windows-$1.xml")
}
# The windows photographed at each display setting and in each language, the see-through frames and masks,
# a tooltip and the tray menu come as BMPs and are kept as PNGs.
convert_screens() {
    local shot
    for shot in "$ROOT"/build/screens/{dpi,see-through,main,help,tooltip,tray-menu,mask}-*.bmp; do
        [[ -f $shot ]] && convert "$shot" "${shot%.bmp}.png" && rm -f "$shot"
    done
}

# The end-to-end scripts, shared by several lanes: each lane takes the next script not yet taken,
# so none waits on another's long one. The scripts mostly wait on Wine and the program's timers,
# so a lane costs about a third of a core: two lanes on a small machine, up to six where the
# cores allow. The queue puts the longest first, by the seconds each took in the last run here
# (kept in build/, beside the results), so that the lanes end together; a script with no
# seconds yet (a new one, or a fresh clone's every one) comes before them, as if long.
E2E_QUEUE=$RESULTS/end-to-end.queue
E2E_SECONDS=$ROOT/build/end-to-end-seconds
for script in tests/e2e/*.sh; do
    secs=$(awk -v name="$(basename "$script")" '$1 == name { print $2 }' "$E2E_SECONDS" 2>/dev/null)
    echo "${secs:-1000000} $script"
done | sort -k1,1nr -k2,2r | cut -d' ' -f2- >"$E2E_QUEUE"
next_script() {
    local script
    exec 9<>"$E2E_QUEUE.lock"
    flock 9
    script=$(head -n1 "$E2E_QUEUE")
    sed -i 1d "$E2E_QUEUE"
    flock -u 9
    echo "$script"
}
end_to_end() {  # $1 the lane's name
    lane_wine || { echo "FAIL Wine or Xvfb did not start"; return; }
    local script
    step_start=$(usec)
    while script=$(next_script) && [[ -n $script ]]; do
        echo "-- $script"
        if [[ -f build/x86_64/vistrel.exe ]]; then
            timeout 480 bash "$script" "$ROOT/build/screens"
            [[ $? -eq 0 ]] || echo "FAIL $script did not finish"
        else
            echo "FAIL $script: no program built"
        fi
        step "$(basename "$script")" "$1"
    done
}

# A Windows-tests lane, once its tests are done, takes end-to-end scripts from the same queue on
# a fresh prefix and display of its own: on a small machine no lane stands idle while scripts
# remain, and no more lanes run at once than before.
windows_lane() {  # $1 the shard, $2 the shards, $3 the lane's name
    (windows_tests "$1" "$2")
    (end_to_end "$3")
}

release() {
    step_start=$(usec)
    echo "-- the 32-bit program"
    check_step "the i686 program builds" nice -n 10 bash scripts/build.sh i686
    step "i686 build" release
    echo "-- the two programs' import tables"
    bash tests/package/imports.sh build/x86_64/vistrel.exe build/i686/vistrel.exe
    step "import tables" release
    echo "-- the release packages"
    check_step "the release packages are made" bash scripts/package.sh
    bash tests/package/contents.sh dist
    echo "-- the winget and Scoop manifests"
    bash tests/package/manifests.sh dist
    # Wine here runs no 32-bit code: the installer under test is the same one, compiled as a
    # 64-bit program.
    local installer_built=no version
    bash scripts/package.sh --test-installer build/package-test/setup-amd64.exe && installer_built=yes
    step "release packages" release
    echo "-- the installer under Wine"
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/x86_64/CMakeCache.txt)
    if [[ $installer_built == yes ]] && start_xvfb; then
        timeout 600 bash tests/package/install_uninstall.sh build/package-test/setup-amd64.exe \
            build/x86_64/vistrel.exe "$version" "$ROOT/build/screens"
        [[ $? -eq 0 ]] || echo "FAIL the installer check did not finish"
        timeout 300 bash tests/package/installer_language.sh build/package-test/setup-amd64.exe \
            build/x86_64/vistrel_texts.exe "$ROOT/build/screens"
        [[ $? -eq 0 ]] || echo "FAIL the installer's language check did not finish"
        timeout 600 bash tests/package/planted_dlls.sh build/package-test/setup-amd64.exe \
            build/x86_64/vistrel_mark.dll
        [[ $? -eq 0 ]] || echo "FAIL the installer's check beside planted DLLs did not finish"
        stop_xvfb
    else
        echo "FAIL the installer check could not start"
    fi
    step "installer under Wine" release
    echo "-- the release signed with a throw-away certificate"
    if start_xvfb; then
        timeout 300 bash tests/package/signing.sh dist
        [[ $? -eq 0 ]] || echo "FAIL the signing check did not finish"
        stop_xvfb
    else
        echo "FAIL the signing check could not start"
    fi
    step "signed release" release
    echo "-- the same sources give the same bytes"
    timeout 1800 nice -n 10 bash tests/package/reproducible.sh dist
    [[ $? -eq 0 ]] || echo "FAIL the reproducibility check did not finish"
    step "reproducible release" release
}

E2E_LANES=$(( $(nproc) / 3 ))
((E2E_LANES < 2)) && E2E_LANES=2
((E2E_LANES > 6)) && E2E_LANES=6
# The Windows tests in two lanes where the cores allow, in one on a small machine.
WIN_LANES=1
(($(nproc) >= 6)) && WIN_LANES=2
LANES=()
for ((i = 1; i <= WIN_LANES; i++)); do LANES+=("windows-tests-$i"); done
for ((i = 1; i <= E2E_LANES; i++)); do LANES+=("end-to-end-$i"); done
LANES+=(release)
echo "== in ${#LANES[@]} lanes: the Windows tests ($WIN_LANES), the program as a user uses it ($E2E_LANES), the release"
for ((i = 1; i <= WIN_LANES; i++)); do
    (lane "windows-tests-$i" windows_lane "$i" "$WIN_LANES" "windows-tests-$i") &
done
for ((i = 1; i <= E2E_LANES; i++)); do
    (lane "end-to-end-$i" end_to_end "end-to-end-$i") &
done
(lane release release) &
wait
for name in "${LANES[@]}"; do
    echo "== $name"
    cat "$RESULTS/$name.log"
done
convert_screens
for ((i = 1; i <= WIN_LANES; i++)); do
    count_gtest "$RESULTS/windows-$i.xml"
    count_lines "$RESULTS/windows-tests-$i.log"  # the end-to-end scripts it took afterwards
done
for ((i = 1; i <= E2E_LANES; i++)); do count_lines "$RESULTS/end-to-end-$i.log"; done
count_lines "$RESULTS/release.log"
# Each script's seconds for the next run's queue.
cat "$RESULTS"/{end-to-end,windows-tests}-*.phases 2>/dev/null | awk '$1 ~ /\.sh$/ { print $1, $2 }' >"$E2E_SECONDS"
phase "the lanes at once"
for name in "${LANES[@]}"; do  # each lane's whole time, then its steps
    while IFS= read -r line; do PHASES+=("$line"); done < <(tail -n1 "$RESULTS/$name.phases"; head -n -1 "$RESULTS/$name.phases")
done

echo
echo "phase                             seconds"
printf '%s\n' "${PHASES[@]}"
printf '%-32s %7s\n' "whole run" "$(seconds $(($(usec) - run_start)))"
echo
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
