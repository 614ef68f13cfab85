#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The real program under a real X server and window manager (run by ctest
# on an X server of its own, tests/support/with_xvfb.sh, under openbox
# through tests/support/with_openbox.sh):
# with no settings file it asks for a user list (and cancelling ends it); with
# settings naming the demo files it shows its caption at the stored position,
# fills both status lines, and Alt+X saves "Call", "Mode", "Freq", "Left" and
# "Top"; installed in a folder whose name CP932 cannot hold, it still opens
# its help page.  Keys are sent through the X server with xdotool.
#   x11_session_test.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail
BIN=$1
SHOTS=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11_test_setup.sh" xdotool import xwininfo xprop
mkdir -p "$SHOTS"

# The program with its library and help page, in a folder of its own, so its
# settings file lies there too.
cp "$BIN/pemrick" "$BIN/libzarnel50.so" "$BIN/pemrick.html" "$WORK/"
"$BIN/znlog" demo "$WORK/data" >/dev/null
export QT_QPA_PLATFORM=xcb
# Should the settings ever go to the configuration folder, it is this run's.
export XDG_CONFIG_HOME="$WORK/config" HOME="$WORK/home"



setting() { sed -n "s/^$1=//p" "$WORK/pemrick.ini" | tr -d '\r'; }

# 1. No settings file: the user-list dialog comes; cancelling it ends the run.
"$WORK/pemrick" &
PID=$!
DLG=$(find_window "ザーネル・ユーザーリストを開く") || fail "no user-list dialog"
sleep 0.5
import -window root "$SHOTS/x11_user_list_dialog.png"
xdotool windowfocus --sync "$DLG" key Escape
wait_exit || fail "the program did not end after the dialog was cancelled"
if [ -f "$WORK/pemrick.ini" ] && grep -q '^LogUser_U=' "$WORK/pemrick.ini"; then
  fail "a user list was stored although none was chosen"
fi
echo "ok: asks for a user list when the settings name none; cancel ends the program"

# 2. Settings naming the demo files, at a stored position.
printf '[Config]\nLogUser_U=%s\nDataPath=%s\nLeft=123\nTop=77\nCall=JA1AAA\n' \
  "$WORK/data/UserList.usr" "$WORK/data/demo.mst" > "$WORK/pemrick.ini"
"$WORK/pemrick" &
PID=$!
WIN=$(find_window "Zarnel .*Ver1\.6") || fail "no main window"
sleep 0.5
NAME=$(xdotool getwindowname "$WIN")
[ "$NAME" = " Zarnel ペムリック  Ver1.6" ] || fail "caption is '$NAME'"
GEOM=$(xwininfo -id "$WIN")
X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$GEOM")
Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$GEOM")
W=$(sed -n 's/.*Width: *//p' <<<"$GEOM")
H=$(sed -n 's/.*Height: *//p' <<<"$GEOM")
# The stored position is that of the frame, which the window manager puts
# around the client area: left, right, top and bottom widths.
EXTENTS=$(xprop -id "$WIN" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
FRAME_LEFT=$(cut -d, -f1 <<<"${EXTENTS:-0,0,0,0}")
FRAME_TOP=$(cut -d, -f3 <<<"${EXTENTS:-0,0,0,0}")
X=$((X - FRAME_LEFT))
Y=$((Y - FRAME_TOP))
[ "$X,$Y" = "123,77" ] || fail "window frame at $X,$Y, not at 123,77 (frame $EXTENTS)"
[ "$W x $H" = "504 x 233" ] || fail "client area $W x $H"
echo "ok: caption and stored position ($X,$Y, frame $EXTENTS), client area $W x $H"

SHOT="$SHOTS/x11_main_window.png"
import -window "$WIN" "$SHOT"
# Both status lines hold text: dark pixels in their rows.
for row in 16 40; do
  dark=$("$CONVERT" "$SHOT" -crop 400x14+8+$row -colorspace Gray -format '%[fx:minima]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d < 0.4) }' || fail "status line at y=$row is empty ($dark)"
done
echo "ok: both status lines are drawn"

# Type into the three boxes through their access keys, then Alt+X.
xdotool windowfocus --sync "$WIN"
xdotool key --delay 50 alt+c ctrl+a BackSpace
xdotool type --delay 50 jr1xyz
xdotool key --delay 50 alt+m ctrl+a BackSpace
xdotool type --delay 50 ssb
xdotool key --delay 50 alt+f ctrl+a BackSpace
xdotool type --delay 50 14.2
# The confirmation choice: Alt+Q, then the item after "すべて", the card.
xdotool key --delay 50 alt+q Down
sleep 0.3
import -window "$WIN" "$SHOTS/x11_main_window_typed.png"
xdotool key alt+x
wait_exit || fail "Alt+X did not end the program"
[ "$(setting Kakunin)" = "card" ] || fail "Kakunin is '$(setting Kakunin)'"
[ "$(setting Call)" = "JR1XYZ" ] || fail "Call is '$(setting Call)'"
[ "$(setting Mode)" = "SSB" ] || fail "Mode is '$(setting Mode)'"
[ "$(setting Freq)" = "14.2" ] || fail "Freq is '$(setting Freq)'"
[ "$(setting Left)" = "123" ] || fail "Left is '$(setting Left)'"
[ "$(setting Top)" = "77" ] || fail "Top is '$(setting Top)'"
echo "ok: Alt+X saved Call, Mode, Freq, Left, Top and the confirmation choice"

# 3. A user list whose index cannot be used: the notice comes as a real
# message box; after OK the index file is gone and the program has ended.
echo "not an index" > "$WORK/data/UserList.udx"
"$WORK/pemrick" &
PID=$!
BOX=$(find_window "^ペムリック$") || fail "no message box"
sleep 0.3
import -window root "$SHOTS/x11_index_notice.png"
xdotool windowfocus --sync "$BOX" key Return
wait_exit || fail "the program did not end after the notice"
[ ! -e "$WORK/data/UserList.udx" ] || fail "the unusable index is still there"
echo "ok: the index notice is shown, the index deleted, the program ended"

# 4. The program in a folder whose name CP932 cannot hold ("Über"): its
# settings go to the configuration folder, and Help hands the page beside the
# program to the document handler under its real name.
ODD="$WORK/$(printf '\303\234')ber"
mkdir -p "$ODD" "$WORK/config/pemrick" "$WORK/shim"
cp "$BIN/pemrick" "$BIN/libzarnel50.so" "$BIN/pemrick.html" "$ODD/"
"$BIN/znlog" demo "$WORK/data2" >/dev/null
printf '[Config]\nLogUser_U=%s\nDataPath=%s\n' \
  "$WORK/data2/UserList.usr" "$WORK/data2/demo.mst" > "$WORK/config/pemrick/pemrick.ini"
printf '#!/bin/sh\nprintf "%%s" "$1" > "%s"\n' "$WORK/opened" > "$WORK/shim/xdg-open"
chmod +x "$WORK/shim/xdg-open"
PATH="$WORK/shim:$PATH" "$ODD/pemrick" &
PID=$!
WIN=$(find_window "Zarnel .*Ver1\.6") || fail "no main window in the folder Über"
sleep 0.5
xdotool windowfocus --sync "$WIN" key alt+h
for _ in $(seq 50); do [ -s "$WORK/opened" ] && break; sleep 0.1; done
OPENED=$(cat "$WORK/opened" 2>/dev/null || true)
[ "$OPENED" = "$ODD/pemrick.html" ] || fail "Help handed on '$OPENED'"
sleep 0.5
xdotool windowfocus --sync "$WIN" key alt+x
wait_exit || fail "Alt+X did not end the program in the folder Über"
echo "ok: in a folder CP932 cannot name, the settings come from the configuration folder and Help opens the page"
