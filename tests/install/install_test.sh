#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# cmake --install into a folder whose name holds a blank: the folder holds
# the programs, the library and the help page side by side, the programs find
# the library there (and not in the build folder), the tools work from it,
# and the desktop entry is valid and names the installed program and icon.
#   install_test.sh BUILD_DIR [CMAKE]
set -euo pipefail
BUILD=$1
CMAKE=${2:-cmake}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/my programs/pemrick"

fail() { echo "FAIL: $*"; exit 1; }

"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || {
  cat "$WORK/install.log"
  fail "cmake --install failed"
}

for f in pemrick pemrick-cli znlog libzarnel50.so libpemrick-cli-pdf.so pemrick.html \
         share/applications/pemrick.desktop share/icons/hicolor/scalable/apps/pemrick.svg; do
  [ -f "$PREFIX/$f" ] || fail "$f was not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$PREFIX/share/icons/hicolor/${size}x$size/apps/pemrick.png" ] || fail "no ${size}px icon"
done
for p in pemrick pemrick-cli znlog; do
  [ -x "$PREFIX/$p" ] || fail "$p is not executable"
  readelf -d "$PREFIX/$p" | grep -q 'R.*PATH.*\[\$ORIGIN\]' || fail "$p: rpath is not \$ORIGIN"
  lib=$(env -u LD_LIBRARY_PATH ldd "$PREFIX/$p" | sed -n 's/^\s*libzarnel50\.so => \(.*\) (0x.*/\1/p')
  [ "$lib" = "$PREFIX/libzarnel50.so" ] || fail "$p loads the log library from '$lib'"
  if env -u LD_LIBRARY_PATH ldd "$PREFIX/$p" | grep -q 'not found'; then
    fail "$p: a library is missing"
  fi
done
echo "ok: one folder with the programs, the library and the help page; rpath \$ORIGIN"

# The tools run from the installed folder alone.
env -u LD_LIBRARY_PATH "$PREFIX/znlog" demo "$WORK/data" >/dev/null || fail "znlog demo"
out=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$PREFIX/pemrick-cli" award \
  --users "$WORK/data/UserList.usr" --log "$WORK/data/demo.mst" --call JA1ZZZ 2>&1) ||
  fail "pemrick-cli award: $out"
# --pdf loads the PDF module beside the tool.
out=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen LD_DEBUG=files "$PREFIX/pemrick-cli" award \
  --users "$WORK/data/UserList.usr" --log "$WORK/data/demo.mst" --call JA1ZZZ \
  --pdf "$WORK/award.pdf" 2>&1) || fail "pemrick-cli award --pdf: $out"
grep -qF "needed by $PREFIX/libpemrick-cli-pdf.so " <<<"$out" ||
  fail "pemrick-cli did not load its PDF module from the installed folder"
[ "$(head -c 5 "$WORK/award.pdf")" = "%PDF-" ] || fail "pemrick-cli award --pdf wrote no PDF file"
echo "ok: znlog and pemrick-cli (with its PDF module) work from the installed folder"

# The desktop entry.
ENTRY="$PREFIX/share/applications/pemrick.desktop"
if command -v desktop-file-validate >/dev/null; then
  # Hints are advice; warnings and errors fail.
  report=$(desktop-file-validate "$ENTRY" 2>&1 | grep -v ': hint: ' || true)
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  echo "ok: the desktop entry is valid"
else
  echo "note: desktop-file-validate missing (scripts/setup.sh installs it); entry not validated"
fi
value() { sed -n "s/^$1=//p" "$ENTRY"; }
[ "$(value Name)" = "Pemrick" ] || fail "Name is '$(value Name)'"
[ "$(value 'Name\[ja\]')" = "ペムリック" ] || fail "Name[ja] is '$(value 'Name\[ja\]')'"
[ "$(value Categories)" = "HamRadio;Utility;" ] || fail "Categories is '$(value Categories)'"
[ -n "$(value Comment)" ] && [ -n "$(value 'Comment\[ja\]')" ] || fail "a Comment is missing"
# A path with a blank is quoted as the entry's format says.
[ "$(value Exec)" = "\"$PREFIX/pemrick\"" ] || fail "Exec is '$(value Exec)'"
[ -f "$(value Icon)" ] || fail "Icon '$(value Icon)' is no file"
echo "ok: the entry names the installed program (quoted) and its icon"
