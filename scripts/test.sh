#!/usr/bin/env bash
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
