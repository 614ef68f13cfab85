# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by scripts/sanitize.sh and scripts/tsan.sh: the build and test
# run they share.
#
#   build_sanitized BUILD_DIR CMAKE_OPTION JOBS
# configures BUILD_DIR with CMAKE_OPTION=ON (-O1 and line tables only: quick
# to build, and every report still names its file and line; configured
# again when these options change, scripts/configure.sh) and builds every
# test, the benchmarks' agreement test included.
#
#   test_sanitized BUILD_DIR JOBS
# runs them all offscreen, with the sanitizer's options the caller exported
# after the build (the tools the build runs keep the defaults).
build_sanitized() {
  local build_dir=$1 option=$2 jobs=$3
  source scripts/configure.sh
  configure_build "$build_dir" "-D$option=ON" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DBUILD_TESTING=ON -DPEMRICK_BENCH=ON
  cmake --build "$build_dir" -j "$jobs"
  mkdir -p "$build_dir/screenshots"
}

test_sanitized() {
  (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$2" --timeout 900)
}
