#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sets the machine up, builds the program and znlog (nothing else), makes
# the demo data in build/demo if it is missing, points the program's
# settings at it (only when there are none yet) and starts the program.
# BUILD_DIR names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Only what the demo runs: the program (with its help page) and znlog.
BUILD_TARGETS="pemrick znlog" bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
export BUILD_DIR
BIN=$BUILD_DIR/bin
DEMO=$BUILD_DIR/demo
if [ ! -f "$DEMO/UserList.usr" ] || [ ! -f "$DEMO/demo.mst" ]; then
  "$BIN/znlog" demo --force "$DEMO"  # the folder is the script's own
fi
INI="$BIN/pemrick.ini"
if [ ! -f "$INI" ]; then
  DEMO_ABS="$(cd "$DEMO" && pwd)"
  # The settings file holds texts in CP932, as the program does; a folder
  # name CP932 cannot hold stays in UTF-8 (the program finds it so too).
  DEMO_TEXT="$(printf '%s' "$DEMO_ABS" | iconv -f UTF-8 -t CP932 2>/dev/null)" || DEMO_TEXT="$DEMO_ABS"
  printf '[Config]\nLogUser_U=%s/UserList.usr\nDataPath=%s/demo.mst\nCall=JA1ZRL\n' \
    "$DEMO_TEXT" "$DEMO_TEXT" > "$INI"
  echo "demo: wrote $INI for the demo files in $DEMO"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display; start it on a desktop with $BIN/pemrick" >&2
  echo "      (or without one: xvfb-run -a $BIN/pemrick)" >&2
  exit 1
fi
exec "$BIN/pemrick"
