#!/usr/bin/env bash
# Builds both targets and runs the composition benchmark (64-bit) on a private headless display
# and Wine prefix. Prints the benchmark's table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
# shellcheck source=tools/wine-env.sh
source "$root/tools/wine-env.sh"
work=$(mktemp -d /tmp/tovik-bench.XXXXXX)
cleanup() {
  tovik_env_stop
  rm -rf "$work"
}
trap cleanup EXIT
tovik_env_start "$work"
"$(tovik_wine_binary wine64)" "$root/build/x86_64/bench/compose_bench.exe" </dev/null
