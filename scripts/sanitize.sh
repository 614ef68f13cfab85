#!/usr/bin/env bash
# Builds the whole project and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (or $ASAN_BUILD_DIR) and runs
# every test there.  Any report fails the run.
#
# The leak checker stays on.  Should a library the project uses ever report
# a leak of its own, scripts/lsan.supp is the place to name that library
# (and only it); today it needs no entry.  allocator_may_return_null: a
# request too large to serve fails (as it does without ASan) instead of
# ending the run, since the program must cope with that too.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
bash scripts/setup.sh
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  # -O1 and line tables only: quick to build, and every report still names
  # its file and line.
  cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DPEMRICK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
fi
# Every test, the benchmarks' agreement test included.
cmake -S . -B "$BUILD_DIR" -DBUILD_TESTING=ON -DPEMRICK_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
mkdir -p "$BUILD_DIR/screenshots"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:halt_on_error=1:abort_on_error=0:check_initialization_order=1:detect_stack_use_after_return=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 900
