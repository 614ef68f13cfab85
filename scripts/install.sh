#!/usr/bin/env bash
# Installs Pemrick on this machine as the Debian package: sets the machine
# up, builds, makes the package (cpack) and installs it with apt-get, through
# sudo unless run as root (as scripts/setup.sh does).  The program then
# stands in the desktop's menu and pemrick, znlog and pemrick-cli in
# /usr/bin.  apt-get remove pemrick takes it away again.  BUILD_DIR names
# another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/setup.sh
bash scripts/build.sh
(cd "$BUILD_DIR" && rm -f pemrick_*.deb && cpack -G DEB >/dev/null)
DEB=$(ls "$PWD/$BUILD_DIR"/pemrick_*.deb)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "${0##*/}: sudo is not installed: run this as root (su -), or install sudo (README)" >&2
    exit 1
  fi
  SUDO="sudo"
fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --reinstall "$DEB"
echo "install: $DEB is installed; start Pemrick from the menu (ペムリック) or with: pemrick"
