#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Configures and builds into build/ (or $BUILD_DIR).  The CMake options given
# as arguments (-DNAME=VALUE) are the build folder's options, with
# RelWithDebInfo unless they name another build type: the folder is
# configured again whenever they differ from the last ones
# (scripts/configure.sh).  BUILD_TARGETS names the targets to build (all
# when unset).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/configure.sh
BUILD_DIR=${BUILD_DIR:-build}
configure_build "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
TARGETS=()
if [ -n "${BUILD_TARGETS:-}" ]; then
  read -r -a names <<<"$BUILD_TARGETS"
  TARGETS=(--target "${names[@]}")
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" "${TARGETS[@]}"
