#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the whole project and its tests with ThreadSanitizer into
# build-tsan/ (or $TSAN_BUILD_DIR) and runs every test there.  The threads
# the tests drive: the ADIF reader reading ahead, the log writer finishing
# the log and building the tally section, the encoding check of a large
# export's two halves, the import service's cancel flag, and the progress
# dialog's work beside the GUI thread (offscreen and in the real program
# under Xvfb).  Any report fails the run.
#
# Qt is not built with ThreadSanitizer; scripts/tsan.supp leaves out what
# happens inside Qt and the libraries beneath it, and only that.
# allocator_may_return_null: a request too large to serve fails (as it does
# without the sanitizer) instead of ending the run, as in scripts/sanitize.sh.
# $JOBS: build jobs and tests at once (the number of cores unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
JOBS=${JOBS:-$(nproc)}
bash scripts/setup.sh
source scripts/sanitized-tests.sh
build_sanitized "$BUILD_DIR" PEMRICK_TSAN "$JOBS"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1:suppressions=$ROOT/scripts/tsan.supp:${TSAN_OPTIONS:-}"
test_sanitized "$BUILD_DIR" "$JOBS"
