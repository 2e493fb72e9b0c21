#!/bin/sh
# The title the window system gets for the main window (what a window manager shows in the
# frame): the product name once, then the active document. The platform would append the
# application's display name to every title; offscreen windows cannot show that.
#   window_titles.sh DORVANE DOCUMENT
set -eu
program=$1
document=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$document" "$work/Pruefung.TSR"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  "$0" --settings "$1/settings.conf" "$1/Pruefung.TSR" >/dev/null 2>&1 &
  pid=$!
  title=""
  for _ in $(seq 150); do
    title=$(xwininfo -root -tree | grep -o "\"[^\"]*Pruefung[^\"]*\"" | head -n1 || true)
    [ -n "$title" ] && break
    sleep 0.2
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  printf "%s\n" "$title"
' "$program" "$work" >"$work/title"
title=$(cat "$work/title")
echo "main window: $title"
[ -n "$title" ] || { echo "no window with the document in its title"; exit 1; }
count=$(printf '%s' "$title" | grep -o "DORVANE PC-Win NV 310" | wc -l)
[ "$count" -eq 1 ] || { echo "the product name appears $count times"; exit 1; }
case "$title" in
  *"Pruefung.TSR\"") ;;
  *) echo "the title does not end with the document's name"; exit 1 ;;
esac
