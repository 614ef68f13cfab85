# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the tests that drive the real program under X (tests/app/x11_*),
# once they have read their arguments:
#   source tests/support/x11_test_setup.sh TOOL...
# Skips the test (77) when a TOOL is missing and fails without an X display
# (run it inside tests/support/with_xvfb.sh).  Sets CONVERT (ImageMagick's
# convert), WORK (this run's folder, removed at exit) and PID (the program
# under test, when set: stopped at exit if it still runs), and defines fail,
# find_window, choose_in and wait_exit.
for tool in "$@"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing (scripts/setup.sh)"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "no X display: run inside tests/support/with_xvfb.sh"; exit 1; }
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert

WORK=$(mktemp -d)
PID=""
cleanup() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill "$PID"; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# find_window NAME [TENTHS]: waits (TENTHS tenths of a second, 30 s unless
# given) for a visible window whose name matches NAME; prints the id of the
# newest such window.
find_window() {
  local id="" tries=${2:-300}
  for _ in $(seq "$tries"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# choose_in DIALOG PATH: types the full path into the file dialog and opens
# it.
choose_in() {
  xdotool windowfocus --sync "$1"
  sleep 0.3
  xdotool key --delay 30 ctrl+a BackSpace
  xdotool type --delay 10 "$2"
  sleep 0.2
  xdotool key Return
}

# wait_exit: waits up to 15 s for the program under test ($PID) to end.
wait_exit() {
  for _ in $(seq 150); do
    kill -0 "$PID" 2>/dev/null || { wait "$PID" || true; PID=""; return 0; }
    sleep 0.1
  done
  return 1
}
