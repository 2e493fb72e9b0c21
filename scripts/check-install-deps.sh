#!/usr/bin/env bash
# Checks that scripts/install-deps.sh installs everything the build uses. A configured build
# folder (default build/) tells what CMake found: the package configuration folders of its cache
# ("*_DIR" entries) and the pkg-config modules and libraries it used. Each file is mapped to its
# Debian package with dpkg -S; the package must be in the install list or be pulled in by it
# (apt-get runs with --no-install-recommends, so only hard dependencies count). A package that
# happens to be on this machine but is not listed would make ./test fail on a fresh one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-${DV_BUILD_DIR:-$root/build}}"
cache="$build/CMakeCache.txt"
[ -f "$cache" ] || { echo "check-install-deps: no CMake cache in $build (configure first)" >&2; exit 2; }

mapfile -t listed < <("$root/scripts/install-deps.sh" --list)

# The files CMake used.
files=()
while IFS= read -r dir; do
  [ -d "$dir" ] || continue
  for f in "$dir"/*Config.cmake "$dir"/*-config.cmake; do
    [ -f "$f" ] && { files+=("$f"); break; }
  done
done < <(sed -n 's/^[A-Za-z0-9_.+-]*_DIR:PATH=\(\/.*\)$/\1/p' "$cache" | sort -u)
# pkg_check_modules: the libraries it resolved and the .pc files of the modules it asked for.
while IFS= read -r lib; do
  [ -f "$lib" ] && files+=("$lib")
done < <(sed -n 's/^pkgcfg_lib_[^:]*:FILEPATH=\(\/.*\)$/\1/p' "$cache" | sort -u)
while IFS= read -r module; do
  pc=$(pkg-config --path "$module" 2>/dev/null || true)
  [ -n "$pc" ] && files+=("$pc")
done < <(sed -n 's/^__pkg_config_arguments_[^:]*:INTERNAL=\(.*\)$/\1/p' "$cache" | tr ';' '\n' \
           | grep -v '^-\|^REQUIRED$\|^QUIET$\|^IMPORTED_TARGET$\|^GLOBAL$\|^NO_CMAKE' | sed 's/[<>=].*//' | sort -u)
((${#files[@]})) || { echo "check-install-deps: the cache names no package files" >&2; exit 2; }

# The listed packages and everything they depend on.
declare -A allowed=()
while IFS= read -r p; do
  p=${p#<}; p=${p%>}; p=${p%%:*}
  [ -n "$p" ] && allowed[$p]=1
done < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
           --no-replaces --no-enhances "${listed[@]}" 2>/dev/null | grep -v '^ ')
for p in "${listed[@]}"; do allowed[$p]=1; done

# One dpkg query for all files: "pkg-a:amd64, pkg-b: /path" lines.
declare -A owners=()
while IFS= read -r line; do
  owners[${line#*: }]=${line%%: /*}
done < <(dpkg -S "${files[@]}" 2>/dev/null || true)

status=0
declare -A reported=()
for f in "${files[@]}"; do
  owned=${owners[$f]:-}
  if [ -z "$owned" ]; then
    real=$(readlink -f "$f")
    owned=$(dpkg -S "$real" 2>/dev/null | head -n1 || true)
    owned=${owned%%: /*}
  fi
  if [ -z "$owned" ]; then
    echo "check-install-deps: $f belongs to no Debian package (installed by hand?)" >&2
    status=1
    continue
  fi
  # One allowed owner is enough.
  ok=0; names=()
  IFS=',' read -ra list <<<"$owned"
  for o in "${list[@]}"; do
    o=${o// /}; o=${o%%:*}
    names+=("$o")
    [ -n "${allowed[$o]:-}" ] && ok=1
  done
  if ((!ok)) && [ -z "${reported[${names[0]}]:-}" ]; then
    reported[${names[0]}]=1
    echo "check-install-deps: package ${names[*]} (for $f) is not installed by scripts/install-deps.sh;" \
         "add it to the package list there" >&2
    status=1
  fi
done
((status)) || echo "check-install-deps: ${#files[@]} package files, all from listed packages or their dependencies"
exit $status
