#!/usr/bin/env bash
# Runs a Windows executable of the 64-bit build through wine64: the test emulator of ctest.
#
# Under heavy parallel load Wine now and then fails to start a process at all: it exits
# non-zero before the program prints a byte; or it starts one whose window system never comes
# up, which a test executable reports, before any test runs, with exit 75 and a line starting
# "[wine-start-failed]" (tests/support/test_main.cpp). Such a start is tried again (twice at
# most). A program that ran and failed is never run again.
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
for attempt in 1 2 3; do
  "$wine" "$@" >"$out" 2>&1
  status=$?
  if [[ $status -eq 75 ]] && grep -q '^\[wine-start-failed\]' "$out"; then
    echo "[wine-run] $(grep -m1 '^\[wine-start-failed\]' "$out"), starting again (attempt $attempt)" >&2
    continue
  fi
  if [[ $status -eq 0 || -s $out ]]; then
    break
  fi
  echo "[wine-run] no output and exit $status, starting again (attempt $attempt)" >&2
done
cat "$out"
exit $status
