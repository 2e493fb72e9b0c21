#!/usr/bin/env bash
# The Debian package as a user gets it: packed from the build (lintian without errors), unpacked
# into a temporary root, its programs run there on the fixtures, its desktop entry, file types,
# metadata and shell completion checked with the desktop's own tools.
#   tst_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
fixtures="$root/tests/data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@" >"$tmp/out" 2>&1; then echo "ok: $what"; else fail "$what"; cat "$tmp/out" >&2; fi; }

deb=$(DV_BUILD_DIR="$build" "$root/scripts/package.sh" --no-build "$tmp/out-deb" | tail -n 1)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "dorvane_${version}_${arch}.deb" ] || fail "package name $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *libqt6core6*libc6* | *libc6*libqt6core6*) echo "ok: dependencies from dpkg-shlibdeps" ;;
  *) fail "dependencies: $depends" ;; esac
# The archive index's database driver is a plugin, named by hand.
case $depends in *libqt6sql6-sqlite*) echo "ok: the SQLite driver" ;; *) fail "no SQLite driver: $depends" ;; esac

dest="$tmp/root"
dpkg-deb -x "$deb" "$dest"
usr="$dest/usr"
for f in bin/dorvane bin/dorvane-cli bin/dorvane-sim bin/dorvane-pdf \
         share/dorvane/DOR_PC-Win_NV_300_Main.ini share/dorvane/English.ini share/dorvane/Deutsch.ini \
         share/applications/dorvane.desktop share/mime/packages/dorvane.xml \
         share/metainfo/org.dorvane.dorvane.metainfo.xml share/icons/hicolor/scalable/apps/dorvane.svg \
         share/icons/hicolor/48x48/apps/dorvane.png share/icons/hicolor/256x256/apps/dorvane.png \
         share/man/man1/dorvane.1.gz share/man/man1/dorvane-cli.1.gz share/man/man1/dorvane-sim.1.gz \
         share/man/man1/dorvane-pdf.1.gz share/bash-completion/completions/dorvane-cli \
         share/doc/dorvane/copyright share/doc/dorvane/changelog.gz; do
  [ -f "$usr/$f" ] || fail "not in the package: /usr/$f"
done
[ "$(file -b --mime-type "$usr/share/icons/hicolor/48x48/apps/dorvane.png")" = image/png ] || fail "48 pixel icon is no PNG"

# The unpacked programs find their data beside them (../share/dorvane) and need no display.
export DORVANE_SETTINGS="$tmp/settings.conf" DORVANE_USER_DIR="$tmp/user" DORVANE_ARCHIVE_DIR="$tmp/archive"
unset DORVANE_DATA_DIR QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
for p in dorvane dorvane-cli dorvane-sim dorvane-pdf; do
  v=$("$usr/bin/$p" --version 2>&1 || true)
  [ "$v" = "$p $version" ] || fail "$p --version said '$v'"
done
check "dorvane-cli info" "$usr/bin/dorvane-cli" info "$fixtures/protocol/site.TSR"
grep -q '^Version: 7$' "$tmp/out" || fail "info: no version line"
check "dorvane-cli report description" "$usr/bin/dorvane-cli" --language de report description \
  "$fixtures/protocol/site.TSR" --date 2026-12-13 -o "$tmp/desc.txt"
check "dorvane-pdf" "$usr/bin/dorvane-pdf" "$tmp/desc.txt"
[ "$(cat "$tmp/out")" = "$tmp/desc.pdf" ] || fail "dorvane-pdf printed '$(cat "$tmp/out")'"
[ "$(head -c 5 "$tmp/desc.pdf" 2>/dev/null)" = "%PDF-" ] || fail "dorvane-pdf wrote no PDF"
check "dorvane-cli report light (German texts from the package)" "$usr/bin/dorvane-cli" --language de \
  report light "$fixtures/protocol/site.TSR" --date 2026-12-13 -o "$tmp/light.pdf"
check "light report's text" pdftotext "$tmp/light.pdf" "$tmp/light.txt"
grep -q 'Prüfbericht\|PRÜFBERICHT\|Messergebnisse\|MESSERGEBNISSE\|Ergebnisse' "$tmp/light.txt" || fail "light report not German"

# The desktop's files.
check "desktop-file-validate" desktop-file-validate "$usr/share/applications/dorvane.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$usr/share/metainfo/org.dorvane.dorvane.metainfo.xml"
mkdir -p "$tmp/mime/packages"
cp "$usr/share/mime/packages/dorvane.xml" "$tmp/mime/packages/"
check "update-mime-database" env XDG_DATA_HOME="$tmp" update-mime-database "$tmp/mime"
[ ! -s "$tmp/out" ] || fail "update-mime-database complained: $(cat "$tmp/out")"
grep -q ':application/x-dorvane-tsr:\*\.tsr' "$tmp/mime/globs2" || fail "no *.tsr glob"
grep -q ':application/x-dorvane-tsrx:\*\.tsrx' "$tmp/mime/globs2" || fail "no *.tsrx glob"
grep -aq 'application/x-dorvane-tsr' "$tmp/mime/magic" || fail "no magic for documents"
grep -q '^application/x-dorvane-tsr text/plain' "$tmp/mime/subclasses" || fail "documents are no text"
grep -q 'MimeType=.*application/x-dorvane-tsr;' "$usr/share/applications/dorvane.desktop" || fail "desktop entry opens no documents"

# Bash completion: commands, a command's options, an option's values.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  completions=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    complete_words() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
                       COMPREPLY=(); _dorvane_cli; echo "${COMPREPLY[*]}"; }
    complete_words dorvane-cli ex
    complete_words dorvane-cli export plant.TSR --fo
    complete_words dorvane-cli export --format ""
    complete_words dorvane-cli --language de rep
    cd "$2" && complete_words dorvane-cli info ""
  ' _ "$usr/share/bash-completion/completions/dorvane-cli" "$fixtures/protocol")
  expected=$'export\n--format\ntext csv json\nreport\nsite.TSR'
  [ "$completions" = "$expected" ] && echo "ok: bash completion" || fail "bash completion gave: $completions"
else
  fail "bash-completion is not installed"
fi

if ((failures)); then echo "package: $failures checks failed"; exit 1; fi
echo "package: all checks passed"
