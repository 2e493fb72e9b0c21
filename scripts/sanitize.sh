#!/usr/bin/env bash
# Builds everything with clang and the address and undefined-behaviour sanitizers into
# build-sanitize/ and runs the whole test suite there (the fuzz targets' corpora included). Any invalid memory access, leak or
# undefined behaviour (overflow, bad shift, misaligned or null access, invalid enum value ...)
# stops the test that caused it with a stack trace, and the test fails.
#
#   scripts/sanitize.sh             configure (once), build, run ctest
#   scripts/sanitize.sh --build     only build
#   scripts/sanitize.sh -R fuzz     build, then ctest with these arguments
#
# DV_SANITIZE_DIR: the build folder (build-sanitize/ in the checkout); DV_JOBS: parallel jobs
# (2). The build runs at a low priority (nice) and takes a while: every file is compiled again.
#
# Leaks: scripts/lsan.supp hides leaks that lie wholly outside our code (fontconfig's caches,
# which Qt never frees); see the file. Every other leak fails the test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${DV_SANITIZE_DIR:-$root/build-sanitize}"
jobs="${DV_JOBS:-2}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1

# The normal build's packages and clang with its sanitizer and libFuzzer runtimes.
"$root/scripts/install-deps.sh" --clang

if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  # DV_FUZZ: the sanitizers (DV_SANITIZE) and, on top, the fuzz targets as libFuzzer programs
  # (their replay tests run each corpus through libFuzzer): on a small machine one clang build
  # serves both the sanitized test run and the long fuzz runs (docs/fuzzing.md).
  # -O1 -g1: fast enough to run the suite, line numbers in every stack trace, a quicker build.
  CXX="${CXX:-clang++}" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DDV_FUZZ=ON \
    "${launcher[@]}" >/dev/null
fi
nice -n 10 cmake --build "$build" -- -j"$jobs"
[ "${1:-}" = --build ] && exit 0

# halt_on_error: the first fault ends the program (and fails its test); abort_on_error gives a
# core-dump-like abort that ctest reports as a failure; print_stacktrace: where undefined
# behaviour happened, not only what.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
cd "$build"
nice -n 10 ctest -j"$jobs" --output-on-failure "$@"
