#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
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
source scripts/sanitized-tests.sh
build_sanitized "$BUILD_DIR" PEMRICK_SANITIZE "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:halt_on_error=1:abort_on_error=0:check_initialization_order=1:detect_stack_use_after_return=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
test_sanitized "$BUILD_DIR" "$(nproc)"
