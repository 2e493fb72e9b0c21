#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need. Quiet and quick when all
# of them are there already; safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev qt6-charts-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libzip-dev libfreexl-dev libxlsxwriter-dev qt6-qpa-plugins qt6-translations-l10n
  fonts-dejavu-core socat ccache xvfb xauth x11-utils poppler-utils fonts-liberation2
  dpkg-dev file lintian appstream desktop-file-utils shared-mime-info bash-completion
  postgresql qtkeychain-qt6-dev
)
# --clang: also clang with its sanitizer and libFuzzer runtimes (scripts/build-clang.sh,
# scripts/sanitize.sh and the fuzz build; the program itself is built with GCC).
if [ "${1:-}" = --clang ]; then packages+=(clang libclang-rt-dev); shift; fi
# --list prints the packages, one a line (scripts/check-install-deps.sh reads them).
if [ "${1:-}" = --list ]; then printf '%s\n' "${packages[@]}"; exit 0; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
