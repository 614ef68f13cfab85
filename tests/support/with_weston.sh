#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a command under a real Wayland compositor of its own: starts weston
# with its headless back end (no screen, no input devices) in a runtime
# folder of its own (XDG_RUNTIME_DIR, where its socket lies, so tests that
# ctest starts side by side never share one), exports WAYLAND_DISPLAY and
# XDG_RUNTIME_DIR, runs the command and stops weston again.  The command's
# exit status is this script's.
#   with_weston.sh COMMAND [ARGS...]
set -euo pipefail
command -v weston >/dev/null || { echo "SKIP: weston missing (scripts/setup.sh)"; exit 77; }

RUNTIME=$(mktemp -d)
chmod 700 "$RUNTIME"
SOCKET=wayland-test
XDG_RUNTIME_DIR="$RUNTIME" weston --backend=headless-backend.so --shell=kiosk-shell.so --no-config --idle-time=0 \
  --socket="$SOCKET" --width=1280 --height=1024 >"$RUNTIME/weston.log" 2>&1 &
WESTON=$!
stop_weston() {
  kill "$WESTON" 2>/dev/null || true
  wait "$WESTON" 2>/dev/null || true
  rm -rf "$RUNTIME"
}
trap stop_weston EXIT

for _ in $(seq 200); do
  [ -S "$RUNTIME/$SOCKET" ] && break
  kill -0 "$WESTON" 2>/dev/null || { cat "$RUNTIME/weston.log"; echo "weston ended"; exit 1; }
  sleep 0.05
done
[ -S "$RUNTIME/$SOCKET" ] || { cat "$RUNTIME/weston.log"; echo "weston did not start"; exit 1; }
export XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY="$SOCKET"
unset DISPLAY

status=0
"$@" || status=$?
exit $status
