#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian packages pemrick and pemrick-tools, made from a copy of the
# source tree as Debian makes them (scripts/build-deb.sh: dpkg-buildpackage
# on debian/, without the build's tests), checked without installing them on
# this machine:
#   - lintian on the .changes finds no error and no warning, and no
#     informational tag but the ones listed below with the reason each stays;
#   - the AppStream data (appstreamcli validate-tree) and the desktop entry
#     (desktop-file-validate) are valid;
#   - each package holds exactly its files of cmake/install.cmake and
#     debian/*.install, each in its place with its mode, the programs' run
#     path pointing at the private library folder, the manual pages and the
#     changelog compressed as Debian wants them;
#   - installed with dpkg into a scratch root (dpkg --root, no chroot), the
#     tools run from there and load the library from there, and purging the
#     packages leaves nothing of them.
#   package_test.sh SOURCE_DIR
# PEMRICK_PACKAGE_JOBS (default 4) is the package build's number of jobs.
set -euo pipefail
SRC=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for tool in dpkg-buildpackage dh lintian appstreamcli desktop-file-validate dpkg-deb readelf; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" DEB_BUILD_PROFILES=nocheck \
  bash "$SRC/scripts/build-deb.sh" "$WORK/out" -b -j"${PEMRICK_PACKAGE_JOBS:-4}" \
  >"$WORK/build.log" 2>&1 || { cat "$WORK/build.log"; fail "the package build failed"; }
DEB=$(ls "$WORK"/out/pemrick_*.deb)
TOOLS_DEB=$(ls "$WORK"/out/pemrick-tools_*.deb)
CHANGES=$(ls "$WORK"/out/pemrick_*.changes)
VERSION=$(dpkg-deb -f "$DEB" Version)
ARCH=$(dpkg-deb -f "$DEB" Architecture)
MULTIARCH=$(dpkg-architecture -a"$ARCH" -qDEB_HOST_MULTIARCH 2>/dev/null)
[ "$(dpkg-deb -f "$TOOLS_DEB" Version)" = "$VERSION" ] || fail "the two packages' versions differ"
echo "ok: dpkg-buildpackage made $(basename "$DEB") and $(basename "$TOOLS_DEB")"

# --- lintian. ---------------------------------------------------------------
# Informational tags that stay, and why:
#   package-contains-documentation-outside-usr-share-doc
#     [usr/share/pemrick/pemrick.html]: the help page is the program's data,
#     opened by its Help button; /usr/share/doc may be left out of an
#     installation (dpkg's path-exclude), so the program must not rely on
#     it (Debian's policy 12.3).
#   spelling-error-in-binary ommitted omitted [.../libzarnel50.so]: the
#     library says "committed" ("log already committed"); the compiler builds
#     that text from 8-byte pieces written by the code, and lintian reads the
#     piece "ommitted" as a word.
# (The hardening tags do not come: debian/rules asks for all of it.)
ALLOWED_INFO='^I: pemrick: package-contains-documentation-outside-usr-share-doc \[usr/share/pemrick/pemrick\.html\]$'
ALLOWED_INFO+='|^I: pemrick-tools: spelling-error-in-binary ommitted omitted \[usr/lib/[^/]+/pemrick/libzarnel50\.so\]$'
lintian -I -E --pedantic --fail-on none "$CHANGES" >"$WORK/lintian.txt" 2>"$WORK/lintian.err" ||
  { cat "$WORK/lintian.err"; fail "lintian did not run"; }
grep -v 'running with root privileges' "$WORK/lintian.err" >&2 || true
cat "$WORK/lintian.txt"
if grep -E '^[EW]: ' "$WORK/lintian.txt"; then fail "lintian reports errors or warnings"; fi
unexpected=$(grep -E '^[IPX]: ' "$WORK/lintian.txt" | grep -Ev "$ALLOWED_INFO" || true)
[ -z "$unexpected" ] || fail "lintian tags not judged yet (add them above with a reason, or mend them): $unexpected"
echo "ok: lintian: no error, no warning, only the informational tags judged above"

# --- The files and their places. ------------------------------------------
LIBDIR="usr/lib/$MULTIARCH/pemrick"
expected_files() {  # PACKAGE -> "MODE PATH" lines
  if [ "$1" = pemrick ]; then
    echo "755 usr/bin/pemrick"
    echo "644 usr/share/pemrick/pemrick.html"
    echo "644 usr/share/applications/pemrick.desktop"
    for size in 16 22 24 32 48 64 128 256; do
      echo "644 usr/share/icons/hicolor/${size}x$size/apps/pemrick.png"
    done
    echo "644 usr/share/icons/hicolor/scalable/apps/pemrick.svg"
    echo "644 usr/share/metainfo/org.example.pemrick.metainfo.xml"
    pages="pemrick"
  else
    echo "755 usr/bin/pemrick-cli"
    echo "755 usr/bin/znlog"
    echo "644 $LIBDIR/libzarnel50.so"
    echo "644 $LIBDIR/libpemrick-cli-pdf.so"
    pages="pemrick-cli znlog"
  fi
  for page in $pages; do
    echo "644 usr/share/man/man1/$page.1.gz"
    echo "644 usr/share/man/ja/man1/$page.1.gz"
  done
  echo "644 usr/share/doc/$1/copyright"
  echo "644 usr/share/doc/$1/changelog.gz"
}
ROOT="$WORK/root"
for pkg in pemrick pemrick-tools; do
  deb=$DEB
  [ "$pkg" = pemrick ] || deb=$TOOLS_DEB
  expected_files "$pkg" | sort -k2 >"$WORK/expected-$pkg"
  dpkg-deb -x "$deb" "$WORK/only-$pkg"
  (cd "$WORK/only-$pkg" && find . -not -type d -printf '%m %P\n' | sort -k2) >"$WORK/actual"
  diff -u "$WORK/expected-$pkg" "$WORK/actual" ||
    fail "$pkg: the package's files differ from the list (- expected, + found)"
  if find "$WORK/only-$pkg" -type d -not -perm 755 | grep .; then fail "$pkg: folders not 755"; fi
  if dpkg-deb -c "$deb" | awk '{print $2}' | grep -v '^root/root$'; then fail "$pkg: files not root's"; fi
  dpkg-deb -x "$deb" "$ROOT"
done
cat "$WORK"/expected-pemrick "$WORK"/expected-pemrick-tools | sort -k2 >"$WORK/expected"
echo "ok: every file in its package and its place, with its mode, owned by root"

for p in pemrick pemrick-cli znlog; do
  runpath=$(readelf -d "$ROOT/usr/bin/$p" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [ "$runpath" = "\$ORIGIN/../lib/$MULTIARCH/pemrick" ] || fail "$p: run path '$runpath'"
  if readelf -S "$ROOT/usr/bin/$p" | grep -q -E '\.(symtab|debug_info|comment)\b'; then
    fail "$p is not stripped"
  fi
done
for so in libzarnel50.so libpemrick-cli-pdf.so; do
  if readelf -d "$ROOT/$LIBDIR/$so" | grep -q -E 'R(UN)?PATH'; then fail "$so has a run path"; fi
  if readelf -S "$ROOT/$LIBDIR/$so" | grep -q -E '\.(symtab|debug_info|comment)\b'; then
    fail "$so is not stripped"
  fi
done
echo "ok: run path \$ORIGIN/../lib/$MULTIARCH/pemrick in the programs, none in the libraries"

for pkg in pemrick pemrick-tools; do
  for f in usr/share/doc/$pkg/changelog.gz; do
    [ -f "$ROOT/$f" ] || fail "no $f"
  done
  changelog_version=$(zcat "$ROOT/usr/share/doc/$pkg/changelog.gz" | dpkg-parsechangelog -l- -SVersion)
  [ "$changelog_version" = "$VERSION" ] ||
    fail "$pkg: the changelog's newest entry is $changelog_version, the package $VERSION"
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$ROOT/usr/share/doc/$pkg/copyright" || fail "$pkg: copyright not in the machine-readable format"
  grep -q '^License: GPL-3.0-or-later$' "$ROOT/usr/share/doc/$pkg/copyright" ||
    fail "$pkg: copyright does not name GPL-3.0-or-later"
done
for path in "$ROOT"/usr/share/doc/*/changelog.gz "$ROOT"/usr/share/man/man1/*.gz \
            "$ROOT"/usr/share/man/ja/man1/*.gz; do
  gzip -t "$path" || fail "$path is no gzip file"
  # Byte 8 of the header: 2 for the best compression; bytes 4 to 7: no time.
  [ "$(od -An -tu1 -j8 -N1 "$path" | tr -d ' ')" = 2 ] || fail "$path: not gzip -9"
  [ "$(od -An -tu4 -j4 -N4 "$path" | tr -d ' ')" = 0 ] || fail "$path: a time in its header"
done
echo "ok: manual pages and changelog (version $VERSION) compressed as Debian wants; copyright in its format"

# --- AppStream data and the desktop entry. ----------------------------------
appstreamcli validate-tree --no-net --pedantic --strict "$ROOT" >"$WORK/appstream.txt" 2>&1 || {
  cat "$WORK/appstream.txt"
  fail "appstreamcli validate-tree"
}
if grep -E '^[EWIP]: ' "$WORK/appstream.txt"; then fail "appstreamcli reports issues"; fi
METAINFO="$ROOT/usr/share/metainfo/org.example.pemrick.metainfo.xml"
appstreamcli validate --no-net --pedantic --strict "$METAINFO" >/dev/null || fail "appstreamcli validate"
grep -q '<summary>' "$METAINFO" && grep -q '<summary xml:lang="ja">' "$METAINFO" ||
  fail "metainfo: an English and a Japanese summary"
grep -q '<p>' "$METAINFO" && grep -q '<p xml:lang="ja">' "$METAINFO" ||
  fail "metainfo: an English and a Japanese description"
grep -q '<screenshot type="default">' "$METAINFO" || fail "metainfo: no screenshot"
grep -q '<launchable type="desktop-id">pemrick.desktop</launchable>' "$METAINFO" ||
  fail "metainfo: the launchable is not the package's desktop entry"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$METAINFO" ||
  fail "metainfo: the project's licence is not GPL-3.0-or-later"
ENTRY="$ROOT/usr/share/applications/pemrick.desktop"
report=$(desktop-file-validate "$ENTRY" 2>&1 | grep -v ': hint: ' || true)
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=pemrick' "$ENTRY" && grep -qx 'Icon=pemrick' "$ENTRY" || fail "Exec or Icon line"
echo "ok: AppStream data and desktop entry valid; the entry runs pemrick with the theme's icon"

# --- Installed into a scratch root with dpkg, then purged. -----------------
DPKG_ROOT="$WORK/dpkg-root"
mkdir -p "$DPKG_ROOT/var/lib/dpkg/info" "$DPKG_ROOT/var/lib/dpkg/updates"
: >"$DPKG_ROOT/var/lib/dpkg/status"
DPKG=(dpkg --root="$DPKG_ROOT" --force-script-chrootless --log=/dev/null)
if [ "$(id -u)" -ne 0 ]; then DPKG=(fakeroot "${DPKG[@]}" --force-not-root); fi
# The scratch root has none of the packages they depend on.
"${DPKG[@]}" --force-depends -i "$TOOLS_DEB" "$DEB" >"$WORK/dpkg.log" 2>&1 || {
  cat "$WORK/dpkg.log"
  fail "dpkg --root -i"
}
for pkg in pemrick pemrick-tools; do
  "${DPKG[@]}" -L "$pkg" | sed 's|^/||' | sort >"$WORK/listed"
  for f in $(awk '{print $2}' "$WORK/expected-$pkg"); do
    grep -qx "$f" "$WORK/listed" || fail "dpkg does not list $f in $pkg"
    [ -f "$DPKG_ROOT/$f" ] || fail "$f was not installed"
  done
done
data=$WORK/data
env -u LD_LIBRARY_PATH "$DPKG_ROOT/usr/bin/znlog" demo "$data" >/dev/null || fail "znlog demo"
for p in znlog pemrick; do
  lib=$(env -u LD_LIBRARY_PATH ldd "$DPKG_ROOT/usr/bin/$p" | sed -n 's/^\s*libzarnel50\.so => \(.*\) (0x.*/\1/p')
  [ "$(readlink -f "$lib")" = "$DPKG_ROOT/$LIBDIR/libzarnel50.so" ] || fail "$p loads the library from '$lib'"
done
count=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$DPKG_ROOT/usr/bin/pemrick-cli" award \
  --users "$data/UserList.usr" --log "$data/demo.mst" --call JA1ZZZ 2>&1) || fail "pemrick-cli: $count"
[[ "$count" =~ ^[0-9]+$ ]] || fail "pemrick-cli award printed '$count'"
# --pdf loads the PDF module from the package's library folder.
pdf_count=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$DPKG_ROOT/usr/bin/pemrick-cli" award \
  --users "$data/UserList.usr" --log "$data/demo.mst" --call JA1ZZZ --pdf "$WORK/award.pdf" 2>&1) ||
  fail "pemrick-cli award --pdf: $pdf_count"
[ "$pdf_count" = "$count" ] && [ "$(head -c 5 "$WORK/award.pdf")" = "%PDF-" ] ||
  fail "pemrick-cli award --pdf printed '$pdf_count' and wrote no PDF file"
echo "ok: installed with dpkg --root; znlog and pemrick-cli (and its PDF module) run there, on the library there"

"${DPKG[@]}" --purge pemrick pemrick-tools >"$WORK/dpkg.log" 2>&1 || { cat "$WORK/dpkg.log"; fail "dpkg --purge"; }
left=$(cd "$DPKG_ROOT" && find . -mindepth 1 -not -path './var*' -printf '%P\n')
[ -z "$left" ] || fail "left behind after purging: $left"
echo "ok: purged; nothing of the packages is left"
