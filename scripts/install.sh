#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs Pemrick on this machine as the Debian packages pemrick (the
# program, its menu entry) and pemrick-tools (znlog, pemrick-cli, the log
# library), built as Debian builds them: installs what debian/control says
# the build needs (apt-get build-dep, without the tests' needs), makes the
# packages with dpkg-buildpackage from a copy of this tree without building
# or running the tests (the nocheck build option and profile), and installs
# them with apt-get; through sudo unless run as root.  The program then
# stands in the desktop's menu and pemrick, znlog and pemrick-cli in
# /usr/bin.  apt-get remove pemrick pemrick-tools takes it away again.  The
# packages are kept in $BUILD_DIR/packages (BUILD_DIR: default build).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
source "$(dirname "${BASH_SOURCE[0]}")/sudo.sh"

if ! command -v dpkg-checkbuilddeps >/dev/null || ! dpkg-checkbuilddeps -P nocheck 2>/dev/null; then
  echo "install: installing the packages the build needs"
  $SUDO apt-get update -qq
  $SUDO apt-get build-dep -y -qq --no-install-recommends -P nocheck ./ >/dev/null
fi
OUT="$PWD/$BUILD_DIR/packages"
rm -rf "$OUT"
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" DEB_BUILD_PROFILES=nocheck \
  bash scripts/build-deb.sh "$OUT" -b
DEBS=("$OUT"/pemrick_*.deb "$OUT"/pemrick-tools_*.deb)
$SUDO apt-get install -y -qq --reinstall "${DEBS[@]}" >/dev/null
echo "install: ${DEBS[*]##*/} installed; start Pemrick from the menu (ペムリック) or with: pemrick"
