#!/usr/bin/env bash
# Installs everything Korvex needs on Debian 12 (as root, or through sudo).
set -euo pipefail

# Build tools and libraries; clang for the fuzzers; fonts for the faces the windows ask for;
# Xvfb to run the program headless; poppler-utils to read printed pages back in the tests; Qt's SVG
# module to save the picture as SVG; a real desktop for the end-to-end journeys: the openbox window
# manager, xdotool and wmctrl for real input and window commands, python3-xlib to read windows and
# pixels, ImageMagick for screenshots, a session bus with the accessibility bus and pyatspi to find
# menu entries and controls by their text; the freedesktop validators for the menu entry and the
# software centre's description, and the MIME database for the plot files' type; libcups to hand
# printed pages to the printer service, and a scheduler with a PDF printer that the printing
# journey starts for itself.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev
  clang libclang-rt-14-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth poppler-utils
  openbox xdotool wmctrl python3 python3-xlib imagemagick
  dbus-daemon at-spi2-core python3-pyatspi
  desktop-file-utils appstream shared-mime-info libxcb1-dev
  libcups2-dev cups-daemon cups-client printer-driver-cups-pdf
  locales
)

if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number tests run once under a German locale, where a decimal comma is the default.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  "${sudo_cmd[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
