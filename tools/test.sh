#!/usr/bin/env bash
# The test command: installs what is missing, builds both targets, then runs every test of the
# 64-bit build through wine64 on a private headless display and Wine prefix. Prints ctest's
# summary, stops everything it started and exits non-zero on any failure.
#   tools/test.sh [ctest arguments...]      e.g. tools/test.sh -R Md5
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-deps.sh"
"$root/tools/build.sh"

# shellcheck source=tools/wine-env.sh
source "$root/tools/wine-env.sh"
work=$(mktemp -d /tmp/tovik-test.XXXXXX)
server_pid=""
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null
  tovik_env_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== starting the test environment"
tovik_env_start "$work"

python3 "$root/tools/http_test_server.py" "$work/http-port" </dev/null >"$work/http.log" 2>&1 &
server_pid=$!
for ((i = 0; i < 50; i++)); do [[ -s $work/http-port ]] && break; sleep 0.1; done
export TOVIK_TEST_HTTP_PORT_FILE
TOVIK_TEST_HTTP_PORT_FILE=$(winepath_of "$work/http-port")
export TOVIK_TEST_TMP
TOVIK_TEST_TMP=$(winepath_of "$work")

echo "== running the tests"
status=0
ctest --test-dir "$root/build/x86_64" -j "${TOVIK_JOBS:-$(( $(nproc) + 1 ))}" --output-on-failure \
  --timeout 60 "$@" >"$work/ctest.log" 2>&1 || status=$?
cp "$work/ctest.log" "$root/build/last-ctest.log" 2>/dev/null || true
# Failures in full, then the summary as the last lines (the whole log: build/last-ctest.log).
grep -a -v -E '^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|Start +[0-9]+: )' "$work/ctest.log" || true
exit $status
