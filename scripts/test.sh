#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sets the machine up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The tests, and the benchmarks' agreement test with the bench tools it runs.
bash scripts/build.sh -DBUILD_TESTING=ON -DPEMRICK_BENCH=ON
BUILD_DIR=${BUILD_DIR:-build}
mkdir -p "$BUILD_DIR/screenshots"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600
