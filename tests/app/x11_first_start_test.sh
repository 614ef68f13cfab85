#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A new operator's first start, in the real program under a real X server
# and window manager (run by ctest on an X server of its own,
# tests/support/with_xvfb.sh, under openbox, tests/support/with_openbox.sh):
# with no settings file, the folder holding a club roster (CSV) and a
# logger's ADIF export is opened in the user-list dialog, and both dialogs
# list the exports at once, without a change of "ファイルの種類": each is
# chosen from the dialog's file list with the keyboard (the list holds
# nothing else that the type lets through but the roster, in the log
# dialog the log's CSV too), and the log dialog starts in the roster's
# folder.  Moved away, the export the settings name is reported once, in
# Japanese, before the log dialog asks for it again in the folder it was in.
# Started where XDG_RUNTIME_DIR is not set, the program prints nothing.
#   x11_first_start_test.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail
mkdir -p "$2"
BIN=$(cd "$1" && pwd)
SHOTS=$(cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11_test_setup.sh" xdotool import

mkdir -p "$WORK/app" "$WORK/home" "$WORK/exports" "$WORK/elsewhere"
cp "$BIN/pemrick" "$BIN/libzarnel50.so" "$BIN/pemrick.html" "$WORK/app/"
export QT_QPA_PLATFORM=xcb HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
export XDG_DATA_HOME="$WORK/home/data"
INI="$WORK/app/pemrick.ini"
cd "$WORK/elsewhere"

setting() { sed -n "s/^$1=//p" "$INI" | tr -d '\r'; }
# In the file dialog $1, moves from the file-name box into the file list,
# selects the entry that key $2 (Home, End) goes to there and opens it.
choose_listed() {
  xdotool windowfocus --sync "$1"
  sleep 0.3
  xdotool key --delay 100 shift+Tab "$2" space
  sleep 0.3
  xdotool key Return
}

# The exports, as a club and a logger write them, beside files of other kinds.
ROSTER="$WORK/exports/club roster.csv"
printf '\357\273\277コールサイン,氏名\r\nJA1AAA,"山田 太郎"\r\nJA1BBB,"鈴木 花子"\r\n' >"$ROSTER"
ADIF="$WORK/exports/my log.adi"
printf 'TestLog export\n<adif_ver:5>3.1.4 <eoh>\n' >"$ADIF"
printf '<call:6>JA1AAA <qso_date:8>20240601 <time_on:4>1200 <band:3>20m <mode:2>CW <eor>\n' >>"$ADIF"
printf '<call:6>JA1BBB <qso_date:8>20240602 <time_on:4>1300 <band:3>40m <mode:3>SSB <submode:3>USB <eor>\n' >>"$ADIF"
printf 'x' >"$WORK/exports/notes.pdf"
printf 'x' >"$WORK/exports/photo.jpg"

# --- 1. No settings: the exports' folder, then each export from the list ----
# Started from a terminal where XDG_RUNTIME_DIR is not set, as under su.
env -u XDG_RUNTIME_DIR "$WORK/app/pemrick" 2>"$WORK/stderr.txt" &
PID=$!
DLG=$(find_window "ザーネル・ユーザーリストを開く") || fail "no user-list dialog"
xdotool windowfocus --sync "$DLG"
sleep 0.3
xdotool key --delay 30 ctrl+a BackSpace
xdotool type --delay 10 "$WORK/exports/"
xdotool key Return  # a folder: the dialog goes into it
sleep 1
import -window root "$SHOTS/x11_first_start_user_list_dialog.png"
choose_listed "$DLG" Home
DLG=$(find_window "QSOデータのオープン") || fail "no log dialog after the roster"
sleep 1
import -window root "$SHOTS/x11_first_start_log_dialog.png"
choose_listed "$DLG" End  # after the roster, which the log's CSV type lets through
WIN=$(find_window "Zarnel .*Ver1\.6" 150) || fail "no main window after both dialogs"
[ "$(setting LogUser_U)" = "$ROSTER" ] || fail "LogUser_U is '$(setting LogUser_U)', not the roster"
[ "$(setting DataPath)" = "$ADIF" ] || fail "DataPath is '$(setting DataPath)', not the ADIF export"
echo "ok: both dialogs list the roster and the ADIF export at once; the log dialog starts beside the roster"
sleep 0.3
import -window "$WIN" "$SHOTS/x11_first_start_main_window.png"
xdotool windowfocus --sync "$WIN" key alt+x
wait_exit || fail "Alt+X did not end the program"
[ ! -s "$WORK/stderr.txt" ] || fail "the program printed: $(cat "$WORK/stderr.txt")"
echo "ok: nothing printed on the terminal without XDG_RUNTIME_DIR"

# --- 2. The export named in the settings has gone: said once, then asked ----
CONTEST="$WORK/exports/contest.adi"
cp "$ADIF" "$CONTEST"
mv "$ADIF" "$WORK/elsewhere/"
"$WORK/app/pemrick" &
PID=$!
BOX=$(find_window "^ペムリック$" 150) || fail "no message that the log is gone"
sleep 0.3
import -window root "$SHOTS/x11_first_start_log_gone.png"
xdotool windowfocus --sync "$BOX" key Return
DLG=$(find_window "QSOデータのオープン") || fail "no log dialog after the message"
sleep 1
xdotool search --onlyvisible --name "^ペムリック$" >/dev/null 2>&1 && fail "the message came twice"
# The dialog starts in the folder the export was in, where another export
# comes last after the roster.
choose_listed "$DLG" End
BOX=$(find_window "^ペムリック$" 50) && xdotool windowfocus --sync "$BOX" key Return
WIN=$(find_window "Zarnel .*Ver1\.6" 150) || fail "no main window after the log was chosen again"
[ "$(setting DataPath)" = "$CONTEST" ] || fail "DataPath is '$(setting DataPath)'"
xdotool windowfocus --sync "$WIN" key alt+x
wait_exit || fail "Alt+X did not end the program"
echo "ok: a log the settings name that has gone is reported once; the dialog starts in its folder"

# --- 3. An export with a call sign too long for the log: the message says
# in Japanese which column was cut, with the value ------------------------
LONG="$WORK/exports/long call.adi"
printf '<call:26>JA1ABCDEFGHIJKLMNOPQRSTUVW <qso_date:8>20240601 <mode:3>USB <eor>\n' >"$LONG"
"$WORK/app/pemrick" &
PID=$!
WIN=$(find_window "Zarnel .*Ver1\.6" 150) || fail "no main window at the third start"
sleep 0.3
xdotool mousemove --window "$WIN" 76 166 click 1  # QSOデータを開く
DLG=$(find_window "QSOデータのオープン") || fail "no log dialog from the button"
xdotool windowfocus --sync "$DLG"
sleep 0.3
xdotool key --delay 30 ctrl+a BackSpace
xdotool type --delay 10 "$LONG"
xdotool key Return
BOX=$(find_window "^ペムリック$" 150) || fail "no message after the import of a record cut to fit"
sleep 0.3
import -window root "$SHOTS/x11_first_start_import_cut.png"
xdotool windowfocus --sync "$BOX" key Return
[ "$(setting DataPath)" = "$LONG" ] || fail "DataPath is '$(setting DataPath)' after the cut import"
xdotool windowfocus --sync "$WIN" key alt+x
wait_exit || fail "Alt+X did not end the program"
echo "ok: an import that cut a field says so"
