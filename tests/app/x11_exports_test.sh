#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The operator's first hour, in the real program under a real X server and
# window manager (run by ctest on an X server of its own,
# tests/support/with_xvfb.sh, under openbox, tests/support/with_openbox.sh):
# with no settings file, a club roster (CSV) is chosen in the user-list
# dialog and a logger's ADIF export of a million contacts in the log dialog,
# typed into Qt's file dialogs with xdotool; the import shows its progress
# and then what it skipped; the station award printed to a PDF file equals
# what pemrick-cli counts on the same exports; Alt+X saves.  Started again,
# the unchanged exports open at once; after the logger exported again, the
# new count.  A cancelled import leaves nothing behind.
#   x11_exports_test.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail
mkdir -p "$2"
BIN=$(cd "$1" && pwd)
SHOTS=$(cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11_test_setup.sh" xdotool import xwininfo pdftotext awk

mkdir -p "$WORK/app" "$WORK/home" "$WORK/exports"
cp "$BIN/pemrick" "$BIN/libzarnel50.so" "$BIN/pemrick.html" "$WORK/app/"
export QT_QPA_PLATFORM=xcb HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
unset XDG_DATA_HOME
DATA="$HOME/.local/share/pemrick"
INI="$WORK/app/pemrick.ini"
cd "$WORK"

setting() { sed -n "s/^$1=//p" "$INI" | tr -d '\r'; }

# Clicks the client point $2,$3 of window $1.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}
mean_dark() {  # IMAGE W H X Y: the darkest gray in the area (0 black .. 1 white)
  "$CONVERT" "$1" -crop "$2x$3+$4+$5" -colorspace Gray -format '%[fx:minima]' info:
}

# --- Fresh exports, as a club and a logger write them -----------------------
# The roster: "CSV UTF-8" as a spreadsheet saves it (byte-order mark, CR LF,
# a header in Japanese, quoted names, a column of its own).
ROSTER="$WORK/exports/club roster.csv"
awk 'BEGIN {
  printf "\357\273\277コールサイン,氏名,入会年\r\n"
  for (i = 0; i < 1500; i++) {
    c = sprintf("JA%d%c%c%c", 1 + i % 9, 65 + int(i / 676) % 26, 65 + int(i / 26) % 26, 65 + i % 26)
    printf "%s,\"会員 %d\",%d\r\n", c, i, 2000 + i % 24
  }
}' >"$ROSTER"
# The log: an ADIF 3 export of a million contacts with a preamble, a header
# of the logger'"'"'s own, lower-case tags, SSB with its sideband as SUBMODE,
# FT4 under MFSK, fields of the logger'"'"'s own, and one contact without a
# call sign (which the import skips and reports).  Calls cycle through
# 3,000 stations, half of them on the roster.
make_log() {  # FILE RECORDS
  awk -v n="$2" 'BEGIN {
    print "TestLog ADIF export"
    print "<adif_ver:5>3.1.4 <programid:7>TestLog <programversion:5>4.2.1"
    print "<created_timestamp:15>20240601 101500 <eoh>"
    split("CW SSB SSB FT8 MFSK", modes, " ")
    split("40m 20m 15m 10m 2m", bands, " ")
    for (i = 0; i < n; i++) {
      k = i % 3000
      if (k < 1500) {
        c = sprintf("JA%d%c%c%c", 1 + k % 9, 65 + int(k / 676) % 26, 65 + int(k / 26) % 26, 65 + k % 26)
      } else {
        c = sprintf("jh%d%c%c%c", 1 + k % 9, 97 + int(k / 676) % 26, 97 + int(k / 26) % 26, 97 + k % 26)
      }
      m = modes[1 + int(i / 3000) % 5]
      sub_ = ""
      if (m == "SSB") sub_ = (i % 2 ? "<submode:3>USB " : "<submode:3>LSB ")
      if (m == "MFSK") sub_ = "<submode:3>FT4 "
      printf "<call:%d>%s <qso_date:8>2024%02d%02d <time_on:6>%02d%02d%02d <band:%d>%s ", length(c), c, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 59, length(bands[1 + i % 5]), bands[1 + i % 5]
      printf "<mode:%d>%s %s<rst_sent:2>59 <rst_rcvd:2>57 <app_testlog_qsoid:%d>%d <eor>\n", length(m), m, sub_, length(i ""), i
    }
    print "<qso_date:8>20240601 <time_on:4>1200 <band:3>20m <mode:2>CW <comment:9>no call? <eor>"
  }'
}
ADIF="$WORK/exports/my log.adi"
make_log "$ADIF" 1000000 >"$ADIF"
echo "ok: wrote a roster of 1,500 users and an ADIF export of 1,000,001 records"

# --- 1. No settings: the roster, then the log, chosen in the dialogs --------
# On one processor: the import's threads then take long enough for its
# progress dialog to show (work that ends within 300 ms shows none) and for
# the cancel below to arrive while it runs, however fast the machine.
taskset -c 0 "$WORK/app/pemrick" &
PID=$!
DLG=$(find_window "ザーネル・ユーザーリストを開く") || fail "no user-list dialog"
choose_in "$DLG" "$ROSTER"
DLG=$(find_window "QSOデータのオープン") || fail "no log dialog after the roster"
sleep 0.3
import -window root "$SHOTS/x11_log_dialog_filters.png"
choose_in "$DLG" "$ADIF"
PROGRESS=$(find_window "QSOデータの取り込み" 100) || fail "no progress dialog"
sleep 0.4
import -window root "$SHOTS/x11_import_progress.png"
echo "ok: the import of the log shows its progress"
BOX=$(find_window "^ペムリック$" 900) || fail "no summary after the import"
sleep 0.3
import -window root "$SHOTS/x11_import_summary.png"
xdotool windowfocus --sync "$BOX" key Return
WIN=$(find_window "Zarnel .*Ver1\.6") || fail "no main window after the imports"
sleep 0.5
import -window "$WIN" "$SHOTS/x11_main_window_exports.png"
for row in 16 40; do
  dark=$(mean_dark "$SHOTS/x11_main_window_exports.png" 400 14 8 $row)
  awk -v d="$dark" 'BEGIN { exit !(d < 0.4) }' || fail "status line at y=$row is empty ($dark)"
done
[ "$(setting LogUser_U)" = "$ROSTER" ] || fail "LogUser_U is '$(setting LogUser_U)'"
[ "$(setting DataPath)" = "$ADIF" ] || fail "DataPath is '$(setting DataPath)'"
LOG_COPY=$(find "$DATA/logs" -name 'my log.mst')
USERS_COPY=$(find "$DATA/users" -name UserList.usr)
[ "$("$BIN/znlog" info "$LOG_COPY")" = "records: 1000000" ] || fail "the log's copy: $("$BIN/znlog" info "$LOG_COPY")"
[ "$("$BIN/znlog" info "$USERS_COPY")" = "users: 1500" ] || fail "the roster's copy: $("$BIN/znlog" info "$USERS_COPY")"
echo "ok: both exports imported into the data folder and named in the settings"

# --- 2. The station award in SSB, printed to a PDF file ---------------------
xdotool windowfocus --sync "$WIN"
xdotool key --delay 50 alt+c ctrl+a BackSpace
xdotool type --delay 50 ja1aaa
xdotool key --delay 50 alt+m ctrl+a BackSpace
xdotool type --delay 50 ssb
click_at "$WIN" 204 166  # 印刷設定
NOTICE=$(find_window "プリンタの設定") || fail "no printer set-up"
sleep 0.5
# Without a printer a notice comes first: printing goes to a PDF file.
xdotool windowfocus --sync "$NOTICE" key Return
sleep 0.5
SETUP=$(find_window "プリンタの設定") || fail "no printer set-up dialog"
sleep 0.5
xdotool windowfocus --sync "$SETUP" key Return
sleep 0.5
click_at "$WIN" 428 92  # アワード １
CERT=$(find_window "^ 交 信 証 明$" 900) || fail "no certificate window"
sleep 0.5
click_at "$CERT" 576 399  # 印刷
sleep 0.5
ASK=$(find_window "^ 交 信 証 明$") || fail "no print question"
xdotool key Return  # はい
PDF=""
for _ in $(seq 100); do
  PDF=$(find "$HOME" "$WORK" -maxdepth 2 -name '*.pdf' 2>/dev/null | head -1)
  [ -n "$PDF" ] && [ -s "$PDF" ] && break
  sleep 0.1
done
[ -n "$PDF" ] || fail "the certificate was not printed to a PDF file"
sleep 1
pdftotext -enc UTF-8 "$PDF" "$WORK/certificate.txt"
GUI_COUNT=$(sed -n 's/^.*ユーザー[ 　]*\([0-9,]*\)局と交信.*$/\1/p' "$WORK/certificate.txt" | tr -d ,)
CLI_COUNT=$(XDG_DATA_HOME="$WORK/cli-data" "$BIN/pemrick-cli" award --users "$ROSTER" --log "$ADIF" \
  --call JA1AAA --mode SSB 2>/dev/null)
[ -n "$GUI_COUNT" ] && [ "$GUI_COUNT" = "$CLI_COUNT" ] ||
  fail "the printed award is '$GUI_COUNT', pemrick-cli counts '$CLI_COUNT' ($PDF: $(cat "$WORK/certificate.txt"))"
echo "ok: the station award in SSB, $GUI_COUNT, is what pemrick-cli counts on the same exports"
CERT=$(find_window "^ 交 信 証 明$") || fail "the certificate window went away"
xdotool windowfocus --sync "$CERT" key Escape
sleep 0.3
xdotool search --onlyvisible --name "^ 交 信 証 明$" >/dev/null 2>&1 &&
  xdotool windowfocus --sync "$CERT" key Return
sleep 0.5

# --- 3. A cancelled import leaves nothing behind ----------------------------
# Three times the first export's records (behind its three lines of
# preamble and header): large enough that the import is still running
# when the key arrives.
OTHER="$WORK/exports/contest.adif"
{ cat "$ADIF"; tail -n +4 "$ADIF"; tail -n +4 "$ADIF"; } >"$OTHER"
BEFORE=$(find "$DATA" | sort)
xdotool windowfocus --sync "$WIN"
click_at "$WIN" 76 166  # QSOデータを開く
DLG=$(find_window "QSOデータのオープン") || fail "no log dialog from the button"
choose_in "$DLG" "$OTHER"
PROGRESS=$(find_window "QSOデータの取り込み" 100) || fail "no progress dialog for the second export"
xdotool windowfocus --sync "$PROGRESS" key Escape
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "QSOデータの取り込み" >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 0.5
[ "$(find "$DATA" | sort)" = "$BEFORE" ] || fail "the cancelled import left: $(diff <(echo "$BEFORE") <(find "$DATA" | sort))"
[ "$(setting DataPath)" = "$ADIF" ] || fail "DataPath is '$(setting DataPath)' after the cancel"
kill -0 "$PID" || fail "the program ended on the cancel"
echo "ok: the cancelled import left no file and the log open before"

# --- 4. Alt+X saves ---------------------------------------------------------
# (The log button refilled the boxes from the settings, as it always does.)
xdotool windowfocus --sync "$WIN"
xdotool key --delay 50 alt+c ctrl+a BackSpace
xdotool type --delay 50 ja1aaa
xdotool key --delay 50 alt+m ctrl+a BackSpace
xdotool type --delay 50 ssb
xdotool key alt+x
wait_exit || fail "Alt+X did not end the program"
[ "$(setting Call)" = "JA1AAA" ] || fail "Call is '$(setting Call)'"
[ "$(setting Mode)" = "SSB" ] || fail "Mode is '$(setting Mode)'"
echo "ok: Alt+X saved the boxes"

# --- 5. Started again: the unchanged exports open at once --------------------
STAMP_BEFORE=$(stat -c %.9Y "$LOG_COPY")
START=$(date +%s%N)
"$WORK/app/pemrick" &
PID=$!
WIN=$(find_window "Zarnel .*Ver1\.6") || fail "no main window at the second start"
MS=$((($(date +%s%N) - START) / 1000000))
echo "ok: started with the unchanged exports of 1,000,001 records in $MS ms (to its window)"
[ "$(stat -c %.9Y "$LOG_COPY")" = "$STAMP_BEFORE" ] || fail "the unchanged export was imported again"
sleep 0.5
import -window "$WIN" "$SHOTS/x11_main_window_unchanged.png"
xdotool windowfocus --sync "$WIN" key alt+x
wait_exit || fail "Alt+X did not end the program"

# --- 6. The logger exported again: the next start has the new count ----------
make_log "$ADIF" 1000500 >"$ADIF"
"$WORK/app/pemrick" &
PID=$!
BOX=$(find_window "^ペムリック$" 900) || fail "no summary after the import of the changed export"
xdotool windowfocus --sync "$BOX" key Return
WIN=$(find_window "Zarnel .*Ver1\.6") || fail "no main window after the changed export"
sleep 0.5
import -window "$WIN" "$SHOTS/x11_main_window_changed.png"
[ "$("$BIN/znlog" info "$LOG_COPY")" = "records: 1000500" ] || fail "the log's copy: $("$BIN/znlog" info "$LOG_COPY")"
# The log's status line is drawn anew: it differs from the one before.
"$CONVERT" "$SHOTS/x11_main_window_unchanged.png" -crop 480x14+8+40 "$WORK/before.png"
"$CONVERT" "$SHOTS/x11_main_window_changed.png" -crop 480x14+8+40 "$WORK/after.png"
! cmp -s <("$CONVERT" "$WORK/before.png" rgb:-) <("$CONVERT" "$WORK/after.png" rgb:-) ||
  fail "the log's status line did not change"
xdotool windowfocus --sync "$WIN" key alt+x
wait_exit || fail "Alt+X did not end the program"
echo "ok: the changed export was imported again at the start: 1,000,500 records"
