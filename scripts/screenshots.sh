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
bin="${DV_BUILD_DIR:-$root/build}/bin"
# A simulated NV 310, so the port dialog can be shown after an Auto Find.
sim_out=$(mktemp)
"$bin/dorvane-sim" --model NV310 >"$sim_out" 2>/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$sim_out"' EXIT
for _ in $(seq 50); do [ -s "$sim_out" ] && break; sleep 0.1; done
port=$(head -n1 "$sim_out")
QT_SCALE_FACTOR="$scale" xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$bin/dorvane" --settings "$settings" ${port:+--port "$port"} --screenshots "$out"
ls "$out"
