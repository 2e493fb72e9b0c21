#!/usr/bin/env bash
# Starts the program under a virtual X display and saves PNG pictures of the main window and of
# its dialogs into the folder given (default: screenshots/). Uses a throw-away settings file.
#   scripts/screenshots.sh [DIR] [--scale 2]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="${1:-$root/screenshots}"
scale=1
if [ "${2:-}" = "--scale" ]; then scale="${3:-2}"; fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
settings=$(mktemp -d)/settings.conf
QT_SCALE_FACTOR="$scale" xvfb-run -a -s "-screen 0 1600x1000x24" \
  "${DV_BUILD_DIR:-$root/build}/bin/dorvane" --settings "$settings" --screenshots "$out"
ls "$out"
