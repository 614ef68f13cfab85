#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian source and binary packages as CI checks them: built from a copy
# of this tree (scripts/build-deb.sh: dpkg-buildpackage, the build's own
# tests running in dh_auto_test), lintian on the .changes (no error, no
# warning, no informational tag but those judged below), then autopkgtest
# with the null runner, which installs the packages on this machine and runs
# debian/tests on them; the packages are purged again afterwards unless they
# were installed before.  Needs root (or sudo) for autopkgtest's apt.
#   check-debian.sh [OUT_DIR]   (default: a temporary folder, removed)
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-buildpackage dh lintian autopkgtest; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
if [ $# -gt 0 ]; then
  OUT=$(mkdir -p "$1" && cd "$1" && pwd)
else
  OUT=$(mktemp -d)
  trap 'rm -rf "$OUT"' EXIT
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

bash scripts/build-deb.sh "$OUT"
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$OUT/build.log" || fail "no test summary in the build's log"
CHANGES=$(ls "$OUT"/pemrick_*_"$(dpkg-architecture -qDEB_HOST_ARCH)".changes)

# Informational tags that stay, and why (the binary packages' two are
# those of tests/install/package_test.sh, which says why):
#   unused-license-paragraph-in-dep5-copyright qt, ipa-fonts: the licences of
#     Qt and of the IPA fonts, which the programs use at run time from
#     packages of their own; no file of the source is under them, and the
#     copyright file names them so that whoever passes the programs on
#     knows what comes with them.
# Experimental tags (X:) are shown, not judged: very-long-line-length-in-
# source-file comes from fuzz inputs (data, not text) and long table rows
# of docs/.
ALLOWED_INFO='^I: pemrick: package-contains-documentation-outside-usr-share-doc \[usr/share/pemrick/pemrick\.html\]$'
ALLOWED_INFO+='|^I: pemrick-tools: spelling-error-in-binary ommitted omitted \[usr/lib/[^/]+/pemrick/libzarnel50\.so\]$'
ALLOWED_INFO+='|^I: pemrick source: unused-license-paragraph-in-dep5-copyright (qt|ipa-fonts) \[debian/copyright:[0-9]+\]$'
lintian -I -E --pedantic --fail-on none "$CHANGES" >"$OUT/lintian.txt" 2>"$OUT/lintian.err" ||
  { cat "$OUT/lintian.err"; fail "lintian did not run"; }
cat "$OUT/lintian.txt"
if grep -E '^[EW]: ' "$OUT/lintian.txt" >/dev/null; then fail "lintian reports errors or warnings"; fi
unexpected=$(grep -E '^[IP]: ' "$OUT/lintian.txt" | grep -Ev "$ALLOWED_INFO" || true)
[ -z "$unexpected" ] || fail "lintian tags not judged yet: $unexpected"
echo "ok: lintian on $(basename "$CHANGES"): no error, no warning, only the informational tags judged above"

PACKAGES=(pemrick pemrick-tools)
installed_before=()
for p in "${PACKAGES[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    installed_before+=("$p")
  fi
done
status=0
$SUDO autopkgtest --output-dir "$OUT/autopkgtest" "$CHANGES" -- null >"$OUT/autopkgtest.log" 2>&1 ||
  status=$?
if [ ${#installed_before[@]} -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq "${PACKAGES[@]}" >/dev/null 2>&1 || true
fi
cat "$OUT/autopkgtest/summary" 2>/dev/null || true
[ "$status" -eq 0 ] || { tail -n 60 "$OUT/autopkgtest.log"; fail "autopkgtest failed (status $status)"; }
echo "ok: autopkgtest (null runner): every test of debian/tests passed on the installed packages"
