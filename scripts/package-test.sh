#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian packages (pemrick and pemrick-tools, as Debian builds
# them: scripts/build-deb.sh, without the build's tests), installs them on
# this machine with apt, and tries
# it as an operator would: an ordinary user (nobody, with a home of its own
# in a temporary folder) starts the program from its desktop entry under
# Xvfb, finds the settings in ~/.config/pemrick/pemrick.ini (the program's
# folder /usr/bin is not the user's), presses Help, and quits; the help page
# /usr/share/pemrick/pemrick.html has gone to the desktop's opener (xdg-open,
# pointed at a handler that records what it is given), and the settings are
# saved there and not beside the program.  Then the superuser does the same,
# with a home of its own too: the settings go to that home's configuration
# folder, never into /usr, although the superuser could write there.  Then
# the packages are removed with apt-get remove, and nothing of them is left;
# then purged, and again nothing is left; any package they pulled in goes too.
#
# Needs root (or sudo) for apt; takes about a minute, and changes the
# machine while it runs, so it is not one of the ctest tests (which check the
# packages in a scratch root: tests/install/package_test.sh).  BUILD_DIR
# names the build folder (default build/) that receives the packages (in
# packages/) and the screenshots.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# --- The part inside the X session, run as the ordinary user. -------------
if [ "${1:-}" = "--session" ]; then
  WORK=$2
  SHOTS=$3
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
  import -window "$WIN" "$SHOTS/package_main_window_$(id -un).png"
  echo "ok: the main window opened on the files named in ~/.config/pemrick/pemrick.ini"

  # Help: Alt+H clicks the Help button; the page goes to xdg-open.
  xdotool windowfocus --sync "$WIN" key alt+h
  for _ in $(seq 100); do [ -s "$WORK/opened" ] && break; sleep 0.1; done
  [ -s "$WORK/opened" ] || fail "the help page was not handed to the opener"
  [ "$(cat "$WORK/opened")" = "/usr/share/pemrick/pemrick.html" ] ||
    fail "the opener got '$(cat "$WORK/opened")'"
  echo "ok: Help handed /usr/share/pemrick/pemrick.html to xdg-open"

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
PACKAGES=(pemrick pemrick-tools)
for p in "${PACKAGES[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    fail "the package $p is installed already; this test installs and removes its own"
  fi
done

bash scripts/setup.sh
OUT="$ROOT/$BUILD_DIR/packages"
rm -rf "$OUT"
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" DEB_BUILD_PROFILES=nocheck \
  bash scripts/build-deb.sh "$OUT" -b >/dev/null
DEBS=("$OUT"/pemrick_*.deb "$OUT"/pemrick-tools_*.deb)
echo "ok: built ${DEBS[*]}"

WORK=$(mktemp -d)
chmod 755 "$WORK"
BEFORE="$WORK/packages-before"
dpkg-query -W -f='${Package}\n' | sort >"$BEFORE"
cleanup() {
  set +e
  for p in "${PACKAGES[@]}"; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q installed; then
      $SUDO apt-get purge -y -qq "$p" >/dev/null
    fi
  done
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
$SUDO apt-get install -y -qq --no-install-recommends "${DEBS[@]}" >/dev/null ||
  fail "installing ${DEBS[*]}"
echo "ok: installed $(dpkg-query -W -f='${Package} ${Version}, ' "${PACKAGES[@]}")"

# What the package put where.
MULTIARCH=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in /usr/bin/pemrick /usr/bin/pemrick-cli /usr/bin/znlog \
         /usr/lib/$MULTIARCH/pemrick/libzarnel50.so /usr/share/pemrick/pemrick.html \
         /usr/share/applications/pemrick.desktop /usr/share/icons/hicolor/48x48/apps/pemrick.png \
         /usr/share/icons/hicolor/scalable/apps/pemrick.svg \
         /usr/share/metainfo/org.example.pemrick.metainfo.xml \
         /usr/share/man/man1/znlog.1.gz /usr/share/man/ja/man1/znlog.1.gz \
         /usr/share/doc/pemrick/copyright /usr/share/doc/pemrick/changelog.gz \
         /usr/share/doc/pemrick-tools/copyright /usr/share/doc/pemrick-tools/changelog.gz; do
  [ -f "$f" ] && [ ! -L "$f" ] || fail "$f is missing"
done
[ ! -e /opt/pemrick ] || fail "/opt/pemrick exists"
report=$(desktop-file-validate /usr/share/applications/pemrick.desktop 2>&1 | grep -v ': hint: ' || true)
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=pemrick' /usr/share/applications/pemrick.desktop || fail "Exec line"
grep -qx 'Icon=pemrick' /usr/share/applications/pemrick.desktop || fail "Icon line"
# man-db finds both pages: the English one, and the Japanese one under ja/.
[ "$(man -w znlog)" = /usr/share/man/man1/znlog.1.gz ] || fail "man -w znlog: $(man -w znlog)"
[ "$(LANGUAGE=ja LC_ALL=C.UTF-8 man -L ja -w znlog 2>/dev/null)" = /usr/share/man/ja/man1/znlog.1.gz ] ||
  fail "man -L ja -w znlog: $(man -L ja -w znlog 2>&1)"
echo "ok: the programs in /usr/bin, the library in /usr/lib/$MULTIARCH/pemrick, the rest under /usr/share"
dpkg -L "${PACKAGES[@]}" | sort -u >"$WORK/listed"

# An ordinary user with a home of its own, the demo files made with the
# installed znlog, and settings naming them in the configuration folder;
# then the superuser, the same way.
mkdir -p "$WORK/shots"
chmod 777 "$WORK/shots"
prepare_home() {  # HOME_DIR OWNER
  local home=$1 owner=$2
  mkdir -p "$home/.local/share/applications" "$home/.config/pemrick" "$home/runtime"
  chmod 700 "$home/runtime"
  # The opener of web pages, as xdg-open finds it: a desktop entry of the
  # user's own, made the default for text/html.
  printf '#!/bin/sh\nprintf "%%s" "$1" >"%s/opened"\n' "$home" >"$home/record-open"
  chmod 755 "$home/record-open"
  printf '[Desktop Entry]\nType=Application\nName=Record open\nExec=%s/record-open %%f\nMimeType=text/html;\nNoDisplay=true\n' \
    "$home" >"$home/.local/share/applications/record-open.desktop"
  printf '[Default Applications]\ntext/html=record-open.desktop\n' >"$home/.config/mimeapps.list"
  : >"$home/opened"
  chown -R "$owner" "$home"
}
as_user() {  # OWNER HOME_DIR COMMAND...
  local owner=$1 home=$2
  shift 2
  runuser -u "$owner" -- env -i PATH=/usr/bin:/bin HOME="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8 "$@"
}
try_as() {  # OWNER HOME_DIR
  local owner=$1 home=$2
  prepare_home "$home" "$owner"
  as_user "$owner" "$home" znlog demo "$home/data" >/dev/null || fail "znlog demo as $owner"
  printf '[Config]\nLogUser_U=%s\nDataPath=%s\nCall=JA1ZRL\nLeft=140\nTop=90\n' \
    "$home/data/UserList.usr" "$home/data/demo.mst" >"$home/.config/pemrick/pemrick.ini"
  chown "$owner" "$home/.config/pemrick/pemrick.ini"
  echo "ok: the installed znlog made the demo files as $owner"
  as_user "$owner" "$home" xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$ROOT/scripts/package-test.sh" --session "$home" "$WORK/shots"
  local ini="$home/.config/pemrick/pemrick.ini"
  grep -q '^Call=JA1ZRL' "$ini" && grep -q '^Left=' "$ini" && grep -q '^Top=' "$ini" &&
    grep -q '^Mode=' "$ini" || fail "the settings were not saved in $ini: $(cat "$ini")"
  if find /usr /opt -name 'pemrick.ini' 2>/dev/null | grep .; then fail "a settings file under /usr"; fi
  echo "ok: as $owner, settings saved to ~/.config/pemrick/pemrick.ini, none under /usr"
}
chmod 755 "$WORK"
try_as nobody "$WORK/home"
try_as root "$WORK/root-home"
mkdir -p "$ROOT/$BUILD_DIR/screenshots"
cp "$WORK/shots/"*.png "$ROOT/$BUILD_DIR/screenshots/"

# Removing the package, then purging it, leaves nothing of it: none of the
# files and folders dpkg listed as the package's own.
nothing_left() {  # AFTER_WHAT
  local f
  while read -r f; do
    case "$f" in
      # Folders other packages share stay.
      /. | /usr | /usr/bin | /usr/lib | /usr/lib/"$MULTIARCH" | /usr/share | /usr/share/applications | \
        /usr/share/doc | /usr/share/icons | /usr/share/icons/hicolor | /usr/share/icons/hicolor/*/apps | \
        /usr/share/icons/hicolor/* | /usr/share/man | /usr/share/man/* | /usr/share/metainfo) ;;
      *) [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is still there after $1" ;;
    esac
  done <"$WORK/listed"
  [ ! -e /opt/pemrick ] || fail "/opt/pemrick after $1"
}
$SUDO apt-get remove -y -qq "${PACKAGES[@]}" >/dev/null || fail "apt-get remove"
nothing_left "apt-get remove"
echo "ok: removed; nothing of the packages is left"
# With no configuration files of their own, the removed packages are gone
# from dpkg's records too; installed again, they are purged straight away.
for p in "${PACKAGES[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'config-files'; then
    fail "apt-get remove kept configuration files of $p: $(dpkg-query -W -f='${Conffiles}' "$p")"
  fi
done
$SUDO apt-get install -y -qq --no-install-recommends "${DEBS[@]}" >/dev/null ||
  fail "installing ${DEBS[*]} again"
$SUDO apt-get purge -y -qq "${PACKAGES[@]}" >/dev/null || fail "apt-get purge"
for p in "${PACKAGES[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qv 'not-installed'; then
    fail "dpkg still knows $p: $(dpkg-query -W -f='${Status}' "$p")"
  fi
done
nothing_left "apt-get purge"
echo "ok: installed again and purged; nothing of the packages is left"
echo "package test passed"
