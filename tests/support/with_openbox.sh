#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a command under a real window manager: starts Debian's openbox on the
# X display in $DISPLAY (as tests/support/with_xvfb.sh gives it), waits until it manages
# the screen, runs the command and stops openbox again.  Frames then change
# window sizes and positions as on a desktop.
#   with_openbox.sh COMMAND [ARGS...]
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "no X display: run inside tests/support/with_xvfb.sh"; exit 1; }
command -v openbox >/dev/null || { echo "openbox missing: run scripts/setup.sh"; exit 1; }
command -v xprop >/dev/null || { echo "xprop missing: run scripts/setup.sh"; exit 1; }

WM_HOME=$(mktemp -d)
# openbox's own settings and session files stay in this run's folder.
HOME="$WM_HOME" XDG_CONFIG_HOME="$WM_HOME/config" XDG_CACHE_HOME="$WM_HOME/cache" \
  openbox --sm-disable >"$WM_HOME/openbox.log" 2>&1 &
WM=$!
stop_wm() {
  kill "$WM" 2>/dev/null || true
  wait "$WM" 2>/dev/null || true
  rm -rf "$WM_HOME"
}
trap stop_wm EXIT

for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then break; fi
  kill -0 "$WM" 2>/dev/null || { cat "$WM_HOME/openbox.log"; echo "openbox ended"; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "openbox did not start"; exit 1; }

"$@"
