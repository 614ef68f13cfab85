#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fails unless every file says its copyright and licence as REUSE wants
# (reuse lint: a header in the file, or a paragraph of .reuse/dep5, and
# each licence's text in LICENSES/).  scripts/add-spdx-headers.sh gives the
# files that lack them their header.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v reuse >/dev/null || { echo "check-reuse: reuse missing (scripts/setup.sh)"; exit 1; }
if ! out=$(reuse lint 2>&1); then
  echo "$out"
  echo "check-reuse: reuse lint failed (scripts/add-spdx-headers.sh adds missing headers)"
  exit 1
fi
echo "$out" | tail -n 1
