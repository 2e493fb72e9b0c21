#!/usr/bin/env bash
# Starts the program under a virtual X display and saves PNG pictures of the main window and of
# its dialogs into the folder given (default: screenshots/). Uses a throw-away settings file, archive
# folder and archive index. DV_SHOT_LANGUAGE=ENGLISH shows the English interface (default: German,
# as on a first start).
#   scripts/screenshots.sh [DIR] [--scale 2]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="${1:-$root/screenshots}"
scale=1
if [ "${2:-}" = "--scale" ]; then scale="${3:-2}"; fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
state=$(mktemp -d)
settings=$state/settings.conf
if [ -n "${DV_SHOT_LANGUAGE:-}" ]; then
  printf '[General]\nLanguage=%s\nLangIndex=%s\n' "$DV_SHOT_LANGUAGE" "$([ "$DV_SHOT_LANGUAGE" = ENGLISH ] && echo 0 || echo 1)" >"$settings"
fi
export DORVANE_ARCHIVE_DIR="$state/Downloads" DORVANE_ARCHIVE_INDEX="$state/ArchiveIndex.sqlite"
bin="${DV_BUILD_DIR:-$root/build}/bin"
# A simulated NV 310, so the port dialog can be shown after an Auto Find; its installation ages
# two years per download, so the history and the comparison have something to show.
sim_out=$(mktemp)
"$bin/dorvane-sim" --model NV310 --age-per-download 2 >"$sim_out" 2>/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$sim_out"; rm -rf "$state"' EXIT
for _ in $(seq 50); do [ -s "$sim_out" ] && break; sleep 0.1; done
port=$(head -n1 "$sim_out")
QT_SCALE_FACTOR="$scale" xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$bin/dorvane" --settings "$settings" ${port:+--port "$port"} --screenshots "$out"
ls "$out"
