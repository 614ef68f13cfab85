#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The manual pages of packaging/man, English and Japanese (ja/): man formats
# each without a complaint (as lintian runs it), man-db reads the name line
# of each for whatis and apropos, and the pages of znlog and pemrick-cli name
# exactly the commands and options that the program's --help names; the page
# of pemrick names none, as the program takes none.
#   manual_pages_test.sh MAN_DIR ZNLOG PEMRICK_CLI
set -euo pipefail
MAN=$1
ZNLOG=$2
CLI=$3
fail() { echo "FAIL: $*"; exit 1; }

for page in "$MAN"/*.1 "$MAN"/ja/*.1; do
  # Japanese text has no blanks to break or stretch lines at; groff says so,
  # and lintian rightly lets that pass for Japanese pages.
  complaints=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null |
    { if [[ "$page" == */ja/* ]]; then grep -Ev "cannot adjust line|can't break line"; else cat; fi } ||
    true)
  [ -z "$complaints" ] || fail "$page: $complaints"
  name=$(basename "$page" .1)
  whatis=$(lexgrog "$page" 2>&1) || fail "$page: no name line for whatis: $whatis"
  [[ "$whatis" == *"\"$name - "* ]] || fail "$page: name line '$whatis'"
done
echo "ok: every page formats cleanly and has its whatis line"

# The commands and options a page names, from its source: "\-" is a hyphen.
page_words() {  # PAGE PROGRAM -> "command NAME" and "option --NAME" lines
  local text
  text=$(sed 's/\\-/-/g' "$1")
  {
    grep -oE "^\.B $2 [a-z][a-z-]*" <<<"$text" | awk '{print "command", $3}'
    grep -oE -- '--[a-z][a-z0-9-]*' <<<"$text" | awk '{print "option", $1}'
  } | grep -vxE 'command --help|option --help' | sort -u
}
# The same from --help: znlog lists a command at the start of an indented
# line, pemrick-cli after its own name.
help_words() {  # PROGRAM NAME
  local text
  text=$("$1" --help)
  {
    if [ "$2" = znlog ]; then
      grep -oE '^  [a-z][a-z-]*( |$)' <<<"$text" | awk '{print "command", $1}'
    else
      grep -oE "$2 [a-z][a-z-]*" <<<"$text" | awk '{print "command", $2}'
    fi
    grep -oE -- '--[a-z][a-z0-9-]*' <<<"$text" | awk '{print "option", $1}'
  } | sort -u
}

for tool in znlog:"$ZNLOG" pemrick-cli:"$CLI"; do
  name=${tool%%:*}
  help=$(help_words "${tool#*:}" "$name")
  [ -n "$help" ] || fail "$name --help named nothing"
  for page in "$MAN/$name.1" "$MAN/ja/$name.1"; do
    diff -u <(echo "$help") <(page_words "$page" "$name") ||
      fail "$page and $name --help differ (- only in --help, + only in the page)"
    # Each command is described under its own heading, each option too.
    while read -r kind word; do
      heading=$(sed 's/\\-/-/g' "$page" | grep -A1 -x '\.TP' | grep -cE "^\.B[IR]? $word( |$)" || true)
      [ "$heading" -ge 1 ] || fail "$page: no entry for the $kind $word"
    done <<<"$help"
  done
  echo "ok: $name: the English and Japanese pages name what --help names"
done

for page in "$MAN/pemrick.1" "$MAN/ja/pemrick.1"; do
  if grep -q -- '\\-\\-' "$page"; then fail "$page names an option; pemrick has none"; fi
done
echo "ok: the pages of pemrick name no option"
