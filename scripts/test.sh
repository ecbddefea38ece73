#!/usr/bin/env bash
# Runs every test: the portable core natively (AddressSanitizer and UndefinedBehaviorSanitizer),
# the Windows tests under Wine on their own Xvfb with a fresh Wine prefix, the program as a user
# starts it, the 32-bit build, and the release: its packages, that they are reproducible, and the
# installer under Wine. Ends with "N passed, N failed".
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash scripts/setup.sh || { echo "0 passed, 1 failed"; exit 1; }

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
# A step that is one check of its own (a build).
count_step() {
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

echo "== native tests"
if bash scripts/build.sh native; then
    build/native/vistrel_tests --gtest_output="xml:$RESULTS/native.xml"
fi
count_gtest "$RESULTS/native.xml"

echo "== Windows build (x86_64)"
count_step bash scripts/build.sh x86_64

echo "== Windows tests under Wine"
source scripts/wine-env.sh
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/vistrel-wine.XXXXXX)
cleanup() { stop_wine; stop_xvfb; rm -rf "$WINEPREFIX"; }
trap cleanup EXIT
if start_xvfb 91; then
    init_prefix
    # No window manager here: the test program's windows are framed by Wine itself.
    set_managed vistrel_wintests.exe N
    if [[ -f build/x86_64/vistrel_wintests.exe ]]; then
        (cd "$RESULTS" && timeout 900 $WINE64 "$ROOT/build/x86_64/vistrel_wintests.exe" \
            --gtest_output=xml:windows.xml)
    fi
    count_gtest "$RESULTS/windows.xml"

    echo "== the program as a user uses it"
    # A fresh screen: the tests above draw straight onto the root window and may leave marks.
    stop_wine
    stop_xvfb
    start_xvfb 91 || failed=$((failed + 1))
    : >"$RESULTS/e2e.txt"
    for script in tests/e2e/*.sh; do
        echo "-- $script"
        if [[ -f build/x86_64/vistrel.exe ]]; then
            timeout 300 bash "$script" "$ROOT/build/screens" | tee -a "$RESULTS/e2e.txt"
            [[ ${PIPESTATUS[0]} -eq 0 ]] || echo "FAIL $script did not finish" | tee -a "$RESULTS/e2e.txt"
        else
            echo "FAIL $script: no program built" | tee -a "$RESULTS/e2e.txt"
        fi
    done
    passed=$((passed + $(grep -c '^PASS' "$RESULTS/e2e.txt")))
    failed=$((failed + $(grep -c '^FAIL' "$RESULTS/e2e.txt")))
else
    failed=$((failed + 1))
fi
cleanup
trap - EXIT

echo "== Windows build (i686)"
count_step bash scripts/build.sh i686

echo "== release packages"
count_step bash scripts/package.sh
: >"$RESULTS/package.txt"
echo "-- what the release holds"
bash tests/package/contents.sh dist | tee -a "$RESULTS/package.txt"
echo "-- the same sources give the same bytes"
timeout 1800 bash tests/package/reproducible.sh dist | tee -a "$RESULTS/package.txt"
[[ ${PIPESTATUS[0]} -eq 0 ]] || echo "FAIL the reproducibility check did not finish" | tee -a "$RESULTS/package.txt"
echo "-- the installer under Wine"
# Wine here runs no 32-bit code: the same installer, compiled as a 64-bit program.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/x86_64/CMakeCache.txt)
if bash scripts/package.sh --test-installer build/package-test/setup-amd64.exe && start_xvfb 91; then
    trap stop_xvfb EXIT
    timeout 600 bash tests/package/install_uninstall.sh build/package-test/setup-amd64.exe \
        build/x86_64/vistrel.exe "$version" "$ROOT/build/screens" | tee -a "$RESULTS/package.txt"
    [[ ${PIPESTATUS[0]} -eq 0 ]] || echo "FAIL the installer check did not finish" | tee -a "$RESULTS/package.txt"
    stop_xvfb
    trap - EXIT
else
    echo "FAIL the installer check could not start" | tee -a "$RESULTS/package.txt"
fi
passed=$((passed + $(grep -c '^PASS' "$RESULTS/package.txt")))
failed=$((failed + $(grep -c '^FAIL' "$RESULTS/package.txt")))

echo
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
