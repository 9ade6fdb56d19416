#!/usr/bin/env bash
# Builds both targets and runs the benchmarks (64-bit) on a private headless display and Wine
# prefix. Prints each benchmark's table.
#   tools/bench.sh [name...]   (compose_bench, editor_bench, countdown_bench, startup_bench; all
#                               when none is named)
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
names=("$@")
[[ ${#names[@]} -gt 0 ]] || names=(compose_bench editor_bench countdown_bench startup_bench)
for name in "${names[@]}"; do
  echo "== $name"
  "$(tovik_wine_binary wine64)" "$root/build/x86_64/bench/$name.exe" </dev/null
done
