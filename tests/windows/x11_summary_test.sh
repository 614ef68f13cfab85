#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The summary window of the real program under a real X server and window
# manager (run by ctest on an X server of its own, tests/support/with_xvfb.sh,
# under openbox through tests/support/with_openbox.sh), driven with xdotool:
# Alt+S opens it, the access keys of its confirmation boxes choose the set,
# Shift+Enter and Shift with a double click open a cell's confirmed
# contacts, Enter all of them.  The log, by hand: 7 MHz CW holds four
# contacts with listed users, one confirmed by LoTW, one by a card and one
# by eQSL; 14 MHz SSB one, confirmed by LoTW.
#   x11_summary_test.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail
BIN=$1
SHOTS=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11_test_setup.sh" xdotool import xwininfo
mkdir -p "$SHOTS"

cp "$BIN/pemrick" "$BIN/libzarnel50.so" "$BIN/pemrick.html" "$WORK/"
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$WORK/config" HOME="$WORK/home"

printf 'JA1AAA,Taro\nJA2AAB,Hanako\nJA3AAC,Jiro\n' > "$WORK/users.csv"
qso() {  # CALL FREQ MODE [FIELD]
  printf '<CALL:%d>%s <QSO_DATE:8>20240305 <TIME_ON:4>1200 <FREQ:%d>%s <MODE:%d>%s %s<EOR>\n' \
    "${#1}" "$1" "${#2}" "$2" "${#3}" "$3" "${4:-}"
}
{
  echo "summary test <EOH>"
  qso JA1AAA 7.025 CW '<LOTW_QSL_RCVD:1>Y '
  qso JA1AAA 7.010 CW '<QSL_RCVD:1>Y '
  qso JA2AAB 7.020 CW
  qso JA3AAC 7.030 CW '<EQSL_QSL_RCVD:1>V '
  qso JA2AAB 14.200 SSB '<LOTW_QSL_RCVD:1>y '
} > "$WORK/log.adi"
"$BIN/znlog" import-users "$WORK/users.csv" "$WORK/UserList.usr" >/dev/null
"$BIN/znlog" import-adif "$WORK/log.adi" "$WORK/log.mst" >/dev/null
printf '[Config]\nLogUser_U=%s\nDataPath=%s\nCall=JA1AAA\n' \
  "$WORK/UserList.usr" "$WORK/log.mst" > "$WORK/pemrick.ini"


# The contact list shows $1 contacts; it is closed again with Esc.
expect_list() {
  local list
  list=$(find_window "交信一覧.*計$1件") || fail "no contact list of $1 contacts after $2"
  [ -n "${3:-}" ] && import -window "$list" "$SHOTS/$3.png"
  xdotool windowfocus --sync "$list" key Escape
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "交信一覧" >/dev/null 2>&1 || break
    sleep 0.1
  done
  echo "ok: $2 lists $1 contacts"
}

"$WORK/pemrick" &
PID=$!
WIN=$(find_window "Zarnel .*Ver1\.6") || fail "no main window"
sleep 0.5
xdotool windowfocus --sync "$WIN" key alt+s
SUM=$(find_window "バンド・モード別集計") || fail "Alt+S opened no summary window"
sleep 0.5
xdotool windowactivate --sync "$SUM" 2>/dev/null || xdotool windowfocus --sync "$SUM"

xdotool key alt+l  # LoTW
sleep 0.5
xdotool key shift+Return  # 7 MHz CW, the current cell
expect_list 1 "LoTW, Shift+Enter on 7 MHz CW"

xdotool windowactivate --sync "$SUM" 2>/dev/null || xdotool windowfocus --sync "$SUM"
xdotool key alt+e  # and eQSL
sleep 0.5
import -window "$SUM" "$SHOTS/x11_summary_window_confirmed.png"
# 7 MHz CW: the first cell right of the bands' column (below the buttons,
# the boxes and the modes' row).
xdotool mousemove --window "$SUM" 90 104 keydown shift click --repeat 2 --delay 80 1 keyup shift
expect_list 2 "LoTW or eQSL, Shift with a double click on 7 MHz CW" x11_summary_confirmed_list

xdotool windowactivate --sync "$SUM" 2>/dev/null || xdotool windowfocus --sync "$SUM"
xdotool key Return
expect_list 4 "Enter on 7 MHz CW"

# The cell's menu: the right button on 14 MHz SSB, then its confirmed list.
xdotool windowactivate --sync "$SUM" 2>/dev/null || xdotool windowfocus --sync "$SUM"
xdotool mousemove --window "$SUM" 150 129 click 3
sleep 0.5
import -window root "$SHOTS/x11_summary_cell_menu.png"
xdotool key c
expect_list 1 "the menu's confirmed list on 14 MHz SSB"

xdotool windowfocus --sync "$WIN" key alt+x
for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
