#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a command on an X server of its own: starts Xvfb on a display number
# the server picks itself (-displayfd, so tests that ctest starts side by
# side never race for one, as xvfb-run -a can), exports DISPLAY, runs the
# command and stops the server again.  The command's exit status is this
# script's.
#   with_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb missing: run scripts/setup.sh"; exit 1; }

X_HOME=$(mktemp -d)
# The server writes its display number to fd 3 once it accepts clients.
# -noreset: by default the server resets when its last client leaves, and a
# client connecting during the reset is turned away.  with_openbox.sh's
# first xprop can be that last client while openbox is still connecting.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$X_HOME/display" \
  >"$X_HOME/xvfb.log" 2>&1 &
XVFB=$!
stop_x() {
  kill "$XVFB" 2>/dev/null || true
  wait "$XVFB" 2>/dev/null || true
  rm -rf "$X_HOME"
}
trap stop_x EXIT

for _ in $(seq 200); do
  [ -s "$X_HOME/display" ] && break
  kill -0 "$XVFB" 2>/dev/null || { cat "$X_HOME/xvfb.log"; echo "Xvfb ended"; exit 1; }
  sleep 0.05
done
[ -s "$X_HOME/display" ] || { cat "$X_HOME/xvfb.log"; echo "Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n 1 "$X_HOME/display")"
export DISPLAY
unset XAUTHORITY

status=0
"$@" || status=$?
exit $status
