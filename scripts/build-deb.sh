#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the Debian packages (pemrick and pemrick-tools) as Debian builds
# them, from a copy of this source tree (its tracked files and the new ones
# git does not ignore; the whole folder but build folders outside a git
# checkout) in a scratch folder, so that no build folder of this tree and
# no file beside it is touched:
#   build-deb.sh OUT_DIR [DPKG_BUILDPACKAGE_OPTION...]
# OUT_DIR receives the .deb files, the .buildinfo and the .changes file
# (and the .dsc and the tarball when the source package is built, -S or
# without -b), and build.log, the build's output.
# The build-dependencies must be installed (apt-get build-dep ./, or
# scripts/setup.sh).  DEB_BUILD_OPTIONS=nocheck builds without the tests
# (and without GoogleTest); the tests then neither build nor run.
# Without -j, builds with as many jobs as this machine has processors.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(mkdir -p "$1" && cd "$1" && pwd)
shift
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
TREE="$WORK/pemrick"
mkdir "$TREE"
if git -C "$SRC" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$SRC" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -C "$TREE" -xf -
else
  (cd "$SRC" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -C "$TREE" -xf -
fi
jobs=(-j"$(nproc)")
for arg in "$@"; do case "$arg" in -j*|-J*) jobs=() ;; esac; done
(cd "$TREE" && dpkg-buildpackage -us -uc "${jobs[@]}" "$@") >"$OUT/build.log" 2>&1 || {
  tail -n 200 "$OUT/build.log"
  echo "build-deb: dpkg-buildpackage failed (the log's end above)" >&2
  exit 1
}
find "$WORK" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.changes' -o -name '*.buildinfo' \
  -o -name '*.dsc' -o -name '*.tar.*' \) -exec cp {} "$OUT/" \;
echo "build-deb: made $(cd "$WORK" && find . -maxdepth 1 -type f \( -name '*.deb' -o -name '*.dsc' \) \
  -printf '%f ' | sort)in $OUT"
