#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ (or
# $FUZZ_BUILD_DIR) and runs every target for a bounded time, as many at once
# as there are cores (or $FUZZ_JOBS).  Each target starts from its seeds
# (fuzz/corpus/NAME) and regressions (fuzz/regressions/NAME) and grows its
# own corpus in build-fuzz/corpus/NAME, kept from run to run.  A target that
# stops on an input leaves it in build-fuzz/findings/NAME/ and fails the run.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]    (default: 60 seconds, all targets)
#
# docs/fuzzing.md tells what each target does and how to turn a finding
# into a regression.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${1:-${FUZZ_SECONDS:-60}}
if [ $# -gt 0 ]; then shift; fi
TARGETS=("$@")
JOBS=${FUZZ_JOBS:-$(nproc)}

bash scripts/setup.sh
source scripts/configure.sh
CC=clang CXX=clang++ configure_build "$BUILD_DIR" -DPEMRICK_FUZZ=ON \
  -DBUILD_TESTING=OFF -DPEMRICK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1" -DCMAKE_CXX_FLAGS_DEBUG="-O1"
if [ ${#TARGETS[@]} -eq 0 ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target pemrick_fuzz_all
  # Every target fuzz/targets.cmake names: the build writes their list.
  mapfile -t TARGETS <"$BUILD_DIR/fuzz-targets.txt"
else
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${TARGETS[@]}"
fi

# The files a run writes go to a folder of its own in memory.
SCRATCH=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo /tmp )/pemrick-fuzz.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"

run_one() {
  local t=$1
  local corpus="$BUILD_DIR/corpus/$t" findings="$BUILD_DIR/findings/$t"
  mkdir -p "$corpus" "$findings" "$SCRATCH/$t" "$BUILD_DIR/logs"
  local dirs=("$corpus" "fuzz/corpus/$t")
  if [ -d "fuzz/regressions/$t" ]; then dirs+=("fuzz/regressions/$t"); fi
  TMPDIR="$SCRATCH/$t" "$BUILD_DIR/bin/$t" -max_total_time="$SECONDS_EACH" -timeout=20 \
    -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 -artifact_prefix="$findings/" \
    "${dirs[@]}" >"$BUILD_DIR/logs/$t.log" 2>&1
}

echo "fuzz: ${#TARGETS[@]} targets, ${SECONDS_EACH} s each, $JOBS at a time"
declare -A status
pids=()
names=()
for t in "${TARGETS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 1; done
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done
failed=0
for i in "${!pids[@]}"; do
  t=${names[$i]}
  if wait "${pids[$i]}"; then status[$t]=ok; else status[$t]=FINDING; failed=1; fi
done

printf '%-14s %-8s %12s %10s %12s %s\n' target result runs "corpus" "bytes" "coverage"
for t in "${TARGETS[@]}"; do
  log="$BUILD_DIR/logs/$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  n=$(find "$BUILD_DIR/corpus/$t" -type f | wc -l)
  bytes=$(du -sb "$BUILD_DIR/corpus/$t" | cut -f1)
  printf '%-14s %-8s %12s %10s %12s %s\n' "$t" "${status[$t]}" "$runs" "$n" "$bytes" "$cov"
  if [ "${status[$t]}" != ok ]; then
    echo "---- $t: $log (last lines); inputs in $BUILD_DIR/findings/$t/"
    tail -40 "$log"
  fi
done
exit $failed
