#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, and tries it as an
# operator would: an ordinary user (nobody, with a home of its own in a
# temporary folder) starts the program from its desktop entry under Xvfb,
# finds the settings in ~/.config/pemrick/pemrick.ini (the program's folder
# /opt/pemrick cannot be written), presses Help, and quits; the help page has
# gone to the desktop's opener (xdg-open, pointed at a handler that records
# what it is given), and the settings are saved there and not beside the
# program.  Then the package is removed again, with any package it pulled
# in, and nothing of it is left.
#
# Needs root (or sudo) for dpkg; takes about a minute, so it is not one of
# the ctest tests.  BUILD_DIR names the build folder (default build/).
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# --- The part inside the X session, run as the ordinary user. -------------
if [ "${1:-}" = "--session" ]; then
  WORK=$2
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  export QT_QPA_PLATFORM=xcb
  ENTRY=/usr/share/applications/pemrick.desktop
  PID=""
  trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null || true' EXIT

  find_window() {
    for _ in $(seq 150); do
      id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
      [ -n "$id" ] && { echo "$id"; return 0; }
      sleep 0.1
    done
    return 1
  }
  program_pid() { pgrep -u "$(id -u)" -x pemrick | head -1; }

  # Start it as the desktop's menu does: through the entry (GLib's launcher
  # where it is installed, else the entry's Exec line as written).
  if command -v gio >/dev/null; then
    gio launch "$ENTRY" || fail "gio launch $ENTRY"
    echo "ok: started with gio launch $ENTRY"
  else
    EXEC=$(sed -n 's/^Exec=//p' "$ENTRY")
    case "$EXEC" in *[\"\'\ %]*) fail "Exec '$EXEC' needs a real launcher (install gio)";; esac
    "$EXEC" &
    echo "ok: started the entry's Exec line: $EXEC"
  fi
  WIN=$(find_window "Zarnel .*Ver1\.6") ||
    fail "no main window (the settings in ~/.config were not used?)"
  PID=$(program_pid)
  sleep 0.5
  import -window "$WIN" "$WORK/shots/package_main_window.png"
  echo "ok: the main window opened on the files named in ~/.config/pemrick/pemrick.ini"

  # Help: Alt+H clicks the Help button; the page goes to xdg-open.
  xdotool windowfocus --sync "$WIN" key alt+h
  for _ in $(seq 100); do [ -s "$WORK/opened" ] && break; sleep 0.1; done
  [ -s "$WORK/opened" ] || fail "the help page was not handed to the opener"
  [ "$(cat "$WORK/opened")" = "/opt/pemrick/pemrick.html" ] ||
    fail "the opener got '$(cat "$WORK/opened")'"
  echo "ok: Help handed /opt/pemrick/pemrick.html to xdg-open"

  # Quit with Alt+X: the settings are written, to the configuration folder.
  xdotool windowfocus --sync "$WIN" key alt+x
  for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$PID" 2>/dev/null || fail "Alt+X did not end the program"
  PID=""
  exit 0
fi

# --- The package, installed and removed. ----------------------------------
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if dpkg-query -W -f='${Status}' pemrick 2>/dev/null | grep -q "install ok installed"; then
  fail "a pemrick package is installed already; this test installs and removes its own"
fi

bash scripts/setup.sh
bash scripts/build.sh >/dev/null
(cd "$BUILD_DIR" && rm -f pemrick_*.deb && cpack -G DEB >/dev/null)
DEB=$(ls "$ROOT/$BUILD_DIR"/pemrick_*.deb)
echo "ok: built $DEB"

WORK=$(mktemp -d)
chmod 755 "$WORK"
BEFORE="$WORK/packages-before"
dpkg-query -W -f='${Package}\n' | sort >"$BEFORE"
cleanup() {
  set +e
  if dpkg-query -W -f='${Status}' pemrick 2>/dev/null | grep -q installed; then
    $SUDO apt-get purge -y -qq pemrick >/dev/null
  fi
  # Packages the installation pulled in go again too.
  local -a pulled
  mapfile -t pulled < <(dpkg-query -W -f='${Package}\n' | sort | comm -13 "$BEFORE" -)
  if [ ${#pulled[@]} -gt 0 ]; then
    echo "removing what the package pulled in: ${pulled[*]}"
    $SUDO apt-get purge -y -qq "${pulled[@]}" >/dev/null
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq --no-install-recommends "$DEB" >/dev/null || fail "installing $DEB"
echo "ok: installed $(dpkg-query -W -f='${Package} ${Version}' pemrick)"

# What the package put where.
for f in /opt/pemrick/pemrick /opt/pemrick/pemrick-cli /opt/pemrick/znlog \
         /opt/pemrick/libzarnel50.so /opt/pemrick/pemrick.html \
         /usr/share/applications/pemrick.desktop /usr/share/icons/hicolor/48x48/apps/pemrick.png \
         /usr/share/icons/hicolor/scalable/apps/pemrick.svg; do
  [ -f "$f" ] || fail "$f is missing"
done
for p in pemrick pemrick-cli znlog; do
  [ "$(readlink -f /usr/bin/$p)" = "/opt/pemrick/$p" ] || fail "/usr/bin/$p is no link to /opt/pemrick"
done
report=$(desktop-file-validate /usr/share/applications/pemrick.desktop 2>&1 | grep -v ': hint: ' || true)
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=/opt/pemrick/pemrick' /usr/share/applications/pemrick.desktop || fail "Exec line"
grep -qx 'Icon=pemrick' /usr/share/applications/pemrick.desktop || fail "Icon line"
echo "ok: /opt/pemrick, links in /usr/bin, a valid desktop entry and the icons"

# An ordinary user with a home of its own, the demo files made with the
# installed znlog, and settings naming them in the configuration folder.
USER_NAME=nobody
HOME_DIR="$WORK/home"
CONFIG="$HOME_DIR/.config"
mkdir -p "$HOME_DIR/.local/share/applications" "$CONFIG/pemrick" "$WORK/shots" "$WORK/runtime"
chmod 700 "$WORK/runtime"
# The opener of web pages, as xdg-open finds it: a desktop entry of the
# user's own, made the default for text/html.
cat >"$WORK/record-open" <<EOF
#!/bin/sh
printf '%s' "\$1" >"$WORK/opened"
EOF
chmod 755 "$WORK/record-open"
cat >"$HOME_DIR/.local/share/applications/record-open.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Record open
Exec=$WORK/record-open %f
MimeType=text/html;
NoDisplay=true
EOF
printf '[Default Applications]\ntext/html=record-open.desktop\n' >"$CONFIG/mimeapps.list"
chown -R "$USER_NAME" "$HOME_DIR" "$WORK/shots" "$WORK/runtime"
touch "$WORK/opened" && chown "$USER_NAME" "$WORK/opened" && : >"$WORK/opened"

as_user() {
  runuser -u "$USER_NAME" -- env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" \
    XDG_CONFIG_HOME="$CONFIG" XDG_DATA_HOME="$HOME_DIR/.local/share" \
    XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_RUNTIME_DIR="$WORK/runtime" LANG=C.UTF-8 "$@"
}
as_user znlog demo "$HOME_DIR/data" >/dev/null || fail "znlog demo as $USER_NAME"
printf '[Config]\nLogUser_U=%s\nDataPath=%s\nCall=JA1ZRL\nLeft=140\nTop=90\n' \
  "$HOME_DIR/data/UserList.usr" "$HOME_DIR/data/demo.mst" >"$CONFIG/pemrick/pemrick.ini"
chown "$USER_NAME" "$CONFIG/pemrick/pemrick.ini"
echo "ok: the installed znlog made the demo files as $USER_NAME"

as_user xvfb-run -a -s "-screen 0 1280x1024x24" bash "$ROOT/scripts/package-test.sh" --session "$WORK"
mkdir -p "$ROOT/$BUILD_DIR/screenshots"
cp "$WORK/shots/package_main_window.png" "$ROOT/$BUILD_DIR/screenshots/"

INI="$CONFIG/pemrick/pemrick.ini"
grep -q '^Call=JA1ZRL' "$INI" && grep -q '^Left=' "$INI" && grep -q '^Top=' "$INI" &&
  grep -q '^Mode=' "$INI" || fail "the settings were not saved in $INI: $(cat "$INI")"
[ ! -e /opt/pemrick/pemrick.ini ] || fail "settings were written beside the program"
echo "ok: settings saved to ~/.config/pemrick/pemrick.ini, none in /opt/pemrick"

# Removing the package leaves nothing behind.
$SUDO apt-get purge -y -qq pemrick >/dev/null || fail "removing the package"
for f in /opt/pemrick /usr/bin/pemrick /usr/bin/znlog /usr/share/applications/pemrick.desktop \
         /usr/share/icons/hicolor/48x48/apps/pemrick.png; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is still there after removal"
done
echo "ok: removed; nothing of the package is left"
echo "package test passed"
