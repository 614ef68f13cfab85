#!/usr/bin/env bash
# Runs the benchmarks (docs/benchmarks.md): installs what they need, builds
# Release into build/release (or $BUILD_DIR), writes the data set into
# build/bench-data (or $BENCH_DATA), answers every question through our
# library, SQLite and the in-memory bound, compares whole processes
# (pemrick-cli against the sqlite3 command, and its summary and missing
# against its award) with hyperfine, prints the table
# and writes it all to $BUILD_DIR/bench/results.md.
#
#   bash scripts/bench.sh            # all sizes: 10,000, 100,000, 1,000,000 records
#   bash scripts/bench.sh 100000     # one size only (the last is the one of the targets)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build/release}
DATA=${BENCH_DATA:-build/bench-data}
SIZES=("$@")
if [ ${#SIZES[@]} -eq 0 ]; then SIZES=(10000 100000 1000000); fi
LARGEST=${SIZES[${#SIZES[@]}-1]}

bash scripts/setup.sh
if ! command -v hyperfine >/dev/null 2>&1; then
  echo "bench: installing hyperfine"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends hyperfine
fi

GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi
cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release -DPEMRICK_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target pemrick_bench pemrick_bench_gen \
  pemrick_micro_bench pemrick-cli
BIN="$BUILD_DIR/bin"
OUT="$BUILD_DIR/bench"
mkdir -p "$OUT" "$DATA"

echo "== writing the data set into $DATA"
"$BIN/pemrick_bench_gen" "$DATA" "${SIZES[@]}"

echo "== the questions: ours, SQLite, bound"
"$BIN/pemrick_bench" "$DATA" --out "$OUT/questions.md" "${SIZES[@]}" | tee "$OUT/questions.txt"

echo "== single operations (Google Benchmark, log of $LARGEST records)"
PEMRICK_BENCH_DATA="$DATA" PEMRICK_BENCH_RECORDS="$LARGEST" "$BIN/pemrick_micro_bench" \
  --benchmark_min_time=0.2 2>/dev/null | tee "$OUT/operations.txt"

echo "== whole processes on the log of $LARGEST records (hyperfine)"
D="$DATA/$LARGEST"
CLI="$BIN/pemrick-cli"
AWARD_SQL=$(cat "$D/award.sql")
LIST_SQL=$(cat "$D/list.sql")
hyperfine -N --warmup 3 --runs 15 --export-markdown "$OUT/award_process.md" \
  -n "pemrick-cli award" "$CLI award --users $D/UserList.usr --log $D/log.mst --call JA1ZZZ" \
  -n "sqlite3 (the same count)" "sqlite3 -readonly $D/log.sqlite \"$AWARD_SQL\""
hyperfine --warmup 2 --runs 10 --export-markdown "$OUT/list_process.md" \
  -n "pemrick-cli list > /dev/null" "$CLI list --users $D/UserList.usr --log $D/log.mst > /dev/null" \
  -n "sqlite3 (the same rows) > /dev/null" \
  "sqlite3 -readonly -separator '	' $D/log.sqlite \"$LIST_SQL\" > /dev/null"
# The table by band and mode and the users still missing, against the
# award count they are built on (docs/benchmarks.md).
U="--users $D/UserList.usr --log $D/log.mst"
hyperfine -N --warmup 3 --runs 15 --export-markdown "$OUT/summary_process.md" \
  -n "pemrick-cli award" "$CLI award $U --call JA1ZZZ" \
  -n "pemrick-cli award --contacts --freq 7 --mode CW" \
  "$CLI award $U --call JA1ZZZ --contacts --freq 7 --mode CW" \
  -n "pemrick-cli summary" "$CLI summary $U" \
  -n "pemrick-cli summary --contacts" "$CLI summary $U --contacts" \
  -n "pemrick-cli missing" "$CLI missing $U" \
  -n "pemrick-cli missing --freq 7 --mode CW" "$CLI missing $U --freq 7 --mode CW"

{
  cat "$OUT/questions.md"
  echo
  echo "### Whole processes (log of $LARGEST records, hyperfine)"
  echo
  cat "$OUT/award_process.md"
  echo
  cat "$OUT/list_process.md"
  echo
  cat "$OUT/summary_process.md"
  echo
  echo "### Single operations (Google Benchmark, log of $LARGEST records)"
  echo
  echo '```'
  grep -E '^(BM_|Benchmark|-)' "$OUT/operations.txt"
  echo '```'
} >"$OUT/results.md"
echo "== results: $OUT/results.md"
