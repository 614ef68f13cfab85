#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian packages the project needs; skips those already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  fonts-ipafont-mincho fonts-ipafont-gothic fontconfig
  xvfb xauth xdg-utils poppler-utils
  xdotool x11-utils imagemagick qt6-translations-l10n
  desktop-file-utils
  lintian appstream man-db dpkg-dev fakeroot debhelper autopkgtest reuse
  cups cups-client cups-filters libcups2-dev openbox
  weston qt6-wayland
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
source "$(dirname "${BASH_SOURCE[0]}")/sudo.sh"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
