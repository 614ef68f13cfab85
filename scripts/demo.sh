#!/usr/bin/env bash
# Sets the machine up, builds, makes the demo data in build/demo if it is
# missing, points the program's settings at it (only when there are none
# yet) and starts the program.  BUILD_DIR names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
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
  printf '[Config]\nLogUser_U=%s/UserList.usr\nDataPath=%s/demo.mst\nCall=JA1ZRL\n' \
    "$DEMO_ABS" "$DEMO_ABS" > "$INI"
  echo "demo: wrote $INI for the demo files in $DEMO"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display; start it on a desktop with $BIN/pemrick" >&2
  echo "      (or without one: xvfb-run -a $BIN/pemrick)" >&2
  exit 1
fi
exec "$BIN/pemrick"
