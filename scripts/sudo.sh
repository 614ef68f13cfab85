# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the scripts that install Debian packages: sets SUDO to "sudo"
# when not run as root (and stops with a clear message when sudo is not
# installed), to "" as root; and has apt-get ask nothing.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "${0##*/}: sudo is not installed: run this as root (su -), or install sudo (README)" >&2
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
