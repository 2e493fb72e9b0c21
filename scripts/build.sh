#!/usr/bin/env bash
# Configures (once) and builds the whole project into build/. --configure-only only configures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${DV_BUILD_DIR:-$root/build}"
# Paths relative to the checkout, so separate checkouts share compiled objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  # ccache keeps rebuilds of unchanged sources cheap, also across separate build folders; the
  # launcher carries its settings, so a plain `ninja -C build` shares the cache as well.
  if command -v ccache >/dev/null; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$CCACHE_BASEDIR;CCACHE_NOHASHDIR=1;ccache")
  fi
  # DV_WERROR=ON (CI sets it): every compiler warning is an error.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDV_WERROR="${DV_WERROR:-OFF}" \
    "${launcher[@]}" >/dev/null
fi
# --configure-only stops here (the install check reads the configured cache).
[ "${1:-}" = --configure-only ] && exit 0
cmake --build "$build" -- -j"$(nproc)"
