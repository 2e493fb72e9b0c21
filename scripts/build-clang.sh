#!/usr/bin/env bash
# Builds the whole tree (program, tools, tests, benchmarks) with clang into build-clang/, every
# warning an error, so the code stays standard C++ that more than one compiler accepts (GCC builds
# the program; clang the sanitized suite and the fuzz programs; MSVC the Windows build). Only
# builds: the tests run in the GCC build (./test) and the sanitized one (scripts/sanitize.sh).
#
# DV_CLANG_DIR: the build folder (build-clang/ in the checkout); DV_JOBS: parallel jobs (nproc).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${DV_CLANG_DIR:-$root/build-clang}"
jobs="${DV_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1

"$root/scripts/install-deps.sh" --clang
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$CCACHE_BASEDIR;CCACHE_NOHASHDIR=1;ccache")
  fi
  # -O0 -g0: this build only proves that clang compiles and links everything without a warning.
  CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
    -DDV_WERROR=ON "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -- -j"$jobs"
