#!/usr/bin/env bash
# Builds both targets: build/i686 (the release) and build/x86_64 (the one the tests run).
#   tools/build.sh [cmake --build arguments...]
# TOVIK_JOBS caps the compile jobs and TOVIK_ARCHS picks the targets ("x86_64 i686" by default),
# so several checkouts can share one machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TOVIK_JOBS:-$(nproc)}

# Optional: with ccache installed, worktrees of one checkout share compiled objects.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
  # The tests compile against precompiled headers, which ccache caches only when told to.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

for arch in ${TOVIK_ARCHS:-x86_64 i686}; do
  dir=$root/build/$arch
  # Tests run only in the 64-bit build, so the release build leaves them out.
  tests=ON
  [[ $arch == i686 ]] && tests=OFF
  if [[ ! -f $dir/build.ninja ]] ||
     ! grep -q "^TOVIK_BUILD_TESTS:BOOL=$tests\$" "$dir/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$root" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DTOVIK_BUILD_TESTS=$tests "${launcher[@]}" >/dev/null
  fi
  echo "== building $arch"
  cmake --build "$dir" -j "$jobs" "$@"
done
