#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR).  CMake options given as
# arguments (-DNAME=VALUE) are applied to the build folder, configured anew
# for them; BUILD_TARGETS names the targets to build (all when unset).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ $# -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "$@" >/dev/null
fi
TARGETS=()
if [ -n "${BUILD_TARGETS:-}" ]; then
  read -r -a names <<<"$BUILD_TARGETS"
  TARGETS=(--target "${names[@]}")
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" "${TARGETS[@]}"
