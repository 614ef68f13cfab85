#!/usr/bin/env bash
# Sets the machine up, builds, makes the demo data in build/demo if it is
# missing and shows what it made.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BIN=build/bin
DEMO=build/demo
if [ ! -f "$DEMO/UserList.usr" ] || [ ! -f "$DEMO/demo.mst" ]; then
  "$BIN/znlog" demo "$DEMO"
fi
"$BIN/znlog" info "$DEMO/UserList.usr"
"$BIN/znlog" info "$DEMO/demo.mst"
"$BIN/znlog" dump "$DEMO/demo.mst" | head -20
