#!/usr/bin/env bash
# Runs end-to-end cases on a virtual screen of another size than the tests' fixed 1280 x 800:
# on a Xvfb and in a Wine prefix of its own, started here and stopped when it ends, so it
# shares neither the screen nor the pointer with the other tests. ctest runs it (see
# tests/CMakeLists.txt); by hand, after a build:
#   tools/screen-size-e2e.sh WIDTHxHEIGHT build/x86_64/tests/e2e_tests.exe 'LayoutScreenE2e.*'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:?usage: tools/screen-size-e2e.sh WIDTHxHEIGHT E2E_TESTS_EXE GTEST_FILTER}
exe=${2:?usage: tools/screen-size-e2e.sh WIDTHxHEIGHT E2E_TESTS_EXE GTEST_FILTER}
filter=${3:?usage: tools/screen-size-e2e.sh WIDTHxHEIGHT E2E_TESTS_EXE GTEST_FILTER}

# shellcheck source=tools/wine-env.sh
source "$root/tools/wine-env.sh"
work=$(mktemp -d /tmp/tovik-screen.XXXXXX)
cleanup() {
  tovik_env_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

tovik_env_start "$work" "$size"
# The display is this run's alone, which the display helpers of the cases check for.
export TOVIK_TEST_DISPLAY_ALONE=1
export TOVIK_TEST_TMP
TOVIK_TEST_TMP=$(winepath_of "$work")
status=0
"$root/tools/wine-run.sh" "$exe" --gtest_filter="$filter" | tee "$work/output" || status=$?
# A filter that matches nothing passes in gtest: here it is a failure.
if ((status == 0)) && ! grep -qE '^\[  PASSED  \] [1-9]' "$work/output"; then
  echo "[screen-size-e2e] no case matched \"$filter\"" >&2
  status=1
fi
exit $status
