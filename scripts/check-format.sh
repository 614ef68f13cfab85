#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fails when a tracked C++ source is not formatted as the repository's
# .clang-format says (Debian's clang-format 14); `clang-format -i FILE`
# formats one.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$FORMAT" ] || { echo "check-format: clang-format missing (scripts/setup.sh)"; exit 1; }
mapfile -t files < <(git ls-files '*.cc' '*.h')
if ! "$FORMAT" --dry-run --Werror "${files[@]}"; then
  echo "check-format: not formatted (clang-format -i FILE)"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
