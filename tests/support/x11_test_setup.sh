# Sourced by the tests that drive the real program under X (tests/app/x11_*),
# once they have read their arguments:
#   source tests/support/x11_test_setup.sh TOOL...
# Skips the test (77) when a TOOL is missing and fails without an X display
# (run it inside tests/support/with_xvfb.sh).  Sets CONVERT (ImageMagick's
# convert), WORK (this run's folder, removed at exit) and PID (the program
# under test, when set: stopped at exit if it still runs), and defines fail.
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
