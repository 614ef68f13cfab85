#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The exports kept current while the program runs, in the real program under
# a real X server and window manager (run by ctest on an X server of its
# own under openbox): from no settings file a roster and a logger's ADIF
# export are chosen in the file dialogs and a contact list is shown; then,
# while the program runs, the logger appends a contact to its export in
# place, writes it afresh and renames it over the old one, and writes a
# broken one: the contact list's caption and the log's status line follow
# each good export within the waits below (generous: the program takes them
# about a second after they settle), and the broken one is said once while
# the copy before stays.  The copy the appends made answers as a full import
# of the grown export does.
#   x11_refresh_test.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail
mkdir -p "$2"
BIN=$(cd "$1" && pwd)
SHOTS=$(cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11_test_setup.sh" xdotool import awk

mkdir -p "$WORK/app" "$WORK/home" "$WORK/exports"
cp "$BIN/pemrick" "$BIN/libzarnel50.so" "$BIN/pemrick.html" "$WORK/app/"
export QT_QPA_PLATFORM=xcb HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
unset XDG_DATA_HOME
DATA="$HOME/.local/share/pemrick"
cd "$WORK"

# Waits up to 30 s for the contact list's caption to give $1 contacts; the
# seconds it took in WAITED.
wait_list_count() {
  local start name
  start=$(date +%s%N)
  for _ in $(seq 300); do
    name=$(xdotool getwindowname "$LIST" 2>/dev/null || true)
    if [ "$name" = " ザーネルユーザーとの交信一覧（計$1件）" ]; then
      WAITED=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", ns / 1e9 }')
      return 0
    fi
    sleep 0.1
  done
  echo "the list's caption: '$name'"
  return 1
}
status_line() {  # FILE: the log's status line of the main window, as pixels
  xdotool windowactivate --sync "$WIN" 2>/dev/null || xdotool windowfocus --sync "$WIN"
  sleep 0.3
  import -window "$WIN" "$WORK/main.png"
  "$CONVERT" "$WORK/main.png" -crop 480x14+8+40 rgb:"$1"
}
grouped() { printf "%'d" "$1"; }

# --- The exports ---------------------------------------------------------
ROSTER="$WORK/exports/roster.csv"
awk 'BEGIN {
  print "call,name"
  for (i = 0; i < 100; i++) printf "JA1%c%c%c,会員 %d\n", 65 + int(i / 26) % 26, 65 + i % 26, 65, i
}' >"$ROSTER"
record() {  # N: one contact, with a listed station for even N
  awk -v i="$1" 'BEGIN {
    k = i % 200
    if (k % 2 == 0) c = sprintf("JA1%c%cA", 65 + int(k / 2 / 26) % 26, 65 + int(k / 2) % 26)
    else c = sprintf("JH2%c%cB", 65 + int(k / 26) % 26, 65 + k % 26)
    printf "<call:%d>%s <qso_date:8>2024%02d%02d <time_on:4>%02d%02d <band:3>20m <mode:3>FT8 <rst_sent:3>-10 <eor>\n", length(c), c, 1 + i % 12, 1 + i % 28, i % 24, i % 60
  }'
}
make_log() {  # FIRST LAST: the header and contacts FIRST to LAST - 1
  echo "WSJT-X ADIF Export<eoh>"
  for ((i = $1; i < $2; i++)); do record "$i"; done
}
ADIF="$WORK/exports/wsjtx_log.adi"
make_log 0 400 >"$ADIF"
LISTED=200  # the even contacts

# --- From no settings: both chosen in the dialogs, a list shown -------------
"$WORK/app/pemrick" &
PID=$!
DLG=$(find_window "ザーネル・ユーザーリストを開く") || fail "no user-list dialog"
choose_in "$DLG" "$ROSTER"
DLG=$(find_window "QSOデータのオープン") || fail "no log dialog after the roster"
choose_in "$DLG" "$ADIF"
WIN=$(find_window "Zarnel .*Ver1\.6" 300) || fail "no main window after the imports"
sleep 0.5
xdotool windowfocus --sync "$WIN"
xdotool key --delay 50 alt+c ctrl+a BackSpace
xdotool type --delay 50 ja1aaa
xdotool key alt+i
LIST=$(find_window "ザーネルユーザーとの交信一覧" 100) || fail "no contact list"
wait_list_count "$LISTED" || fail "the first list does not show $LISTED contacts"
status_line "$WORK/status0.rgb"
echo "ok: the exports opened and the list shows $LISTED contacts"

# --- 1. A contact appended in place, as a running log does ----------------
record 400 >>"$ADIF"
LISTED=$((LISTED + 1))
wait_list_count "$LISTED" || fail "the appended contact did not reach the list"
echo "ok: the appended contact is in the list after ${WAITED} s"
sleep 0.5
status_line "$WORK/status1.rgb"
! cmp -s "$WORK/status0.rgb" "$WORK/status1.rgb" || fail "the log's status line did not change"
import -window root "$SHOTS/x11_refresh_appended.png"
# The copy made by the append answers as a full import of the grown export.
LOG_COPY=$(find "$DATA/logs" -name 'wsjtx_log.mst')
[ "$("$BIN/znlog" info "$LOG_COPY")" = "records: 401" ] || fail "the copy: $("$BIN/znlog" info "$LOG_COPY")"
grep -q '^records 401$' "$(dirname "$LOG_COPY")/append.state" || fail "the copy was not appended to"
XDG_DATA_HOME="$WORK/full" "$BIN/pemrick-cli" award --users "$ROSTER" --log "$ADIF" --call JA1AAA >/dev/null
FULL_COPY=$(find "$WORK/full" -name 'wsjtx_log.mst')
cmp -s <("$BIN/znlog" dump "$LOG_COPY") <("$BIN/znlog" dump "$FULL_COPY") ||
  fail "the appended copy differs from a full import"
echo "ok: the appended copy holds what a full import of the grown export holds"

# --- 2. Written afresh and renamed over the old one ------------------------
make_log 0 450 >"$WORK/exports/.wsjtx_log.new"
record 451 >>"$WORK/exports/.wsjtx_log.new"
mv "$WORK/exports/.wsjtx_log.new" "$ADIF"
LISTED=225  # the even ones of 0 to 449; 451 is not listed
wait_list_count "$LISTED" || fail "the renamed export did not reach the list"
echo "ok: the export renamed over the old one is in the list after ${WAITED} s"
sleep 0.5
status_line "$WORK/status2.rgb"
! cmp -s "$WORK/status1.rgb" "$WORK/status2.rgb" || fail "the log's status line did not change"
import -window root "$SHOTS/x11_refresh_renamed.png"

# --- 3. A broken export: said once, the copy before stays ------------------
printf 'WSJT-X ADIF Export<eoh>\n<qso_date:8>20240101 <mode:3>FT8 <eor>\n' >"$WORK/exports/.broken"
mv "$WORK/exports/.broken" "$ADIF"
BOX=$(find_window "^ペムリック$" 300) || fail "no message after the broken export"
sleep 0.3
import -window root "$SHOTS/x11_refresh_failed.png"
xdotool windowfocus --sync "$BOX" key Return
sleep 0.3
[ "$(xdotool getwindowname "$LIST")" = " ザーネルユーザーとの交信一覧（計${LISTED}件）" ] ||
  fail "the list changed after the broken export: $(xdotool getwindowname "$LIST")"
status_line "$WORK/status3.rgb"
cmp -s "$WORK/status2.rgb" "$WORK/status3.rgb" || fail "the status line changed after the broken export"
# Broken again: nothing more is said.
printf 'WSJT-X ADIF Export<eoh>\n<qso_date:8>20240102 <mode:2>CW <eor>\n' >"$ADIF"
sleep 5
! xdotool search --onlyvisible --name "^ペムリック$" >/dev/null 2>&1 || fail "the failure was said twice"
echo "ok: the broken export was said once, and the copy before stayed"

# --- 4. Mended: taken again; a fresh start shows the same status line -------
make_log 0 460 >"$ADIF"
LISTED=230
wait_list_count "$LISTED" || fail "the mended export did not reach the list"
echo "ok: the mended export is in the list after ${WAITED} s"
sleep 0.5
status_line "$WORK/status4.rgb"
xdotool windowfocus --sync "$WIN" key alt+x
for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
wait "$PID" || true
"$WORK/app/pemrick" &
PID=$!
WIN=$(find_window "Zarnel .*Ver1\.6" 300) || fail "no main window at the second start"
sleep 0.5
status_line "$WORK/status5.rgb"
cmp -s "$WORK/status4.rgb" "$WORK/status5.rgb" ||
  fail "the refreshed status line is not the one a fresh start shows"
xdotool windowfocus --sync "$WIN" key alt+x
echo "ok: the refreshed status line ($(grouped 460) records) is the one a fresh start shows"
