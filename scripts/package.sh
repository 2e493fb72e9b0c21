#!/usr/bin/env bash
# Builds the Debian package dorvane_<version>_<arch>.deb and checks it with lintian.
#   scripts/package.sh                 installs what it needs, builds, packs into build/package/
#   scripts/package.sh --no-build DIR  packs an existing build into DIR (the package test)
# Prints the package's path last. Lintian's errors fail it; its warnings are explained in
# docs/packaging.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${DV_BUILD_DIR:-$root/build}"
out="$build/package"
if [ "${1:-}" = --no-build ]; then
  out="${2:?--no-build needs the output folder}"
else
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh"
fi
mkdir -p "$out"
rm -f "$out"/dorvane_*.deb
# CPack installs the build into its own staging folder, strips the programs and asks
# dpkg-shlibdeps for the libraries' packages.
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/dorvane_*.deb)
# Lintian's findings are shown; only errors fail (run as root it also says it would rather
# not be, which is no finding about the package).
status=0
report=$(lintian --fail-on error --display-info "$deb" 2>&1) || status=$?
printf '%s\n' "$report" | grep -v 'running with root privileges' >&2 || true
((status == 0)) || { echo "package: lintian reports errors in $deb" >&2; exit 1; }
echo "$deb"
