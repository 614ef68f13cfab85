#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the benchmarks (docs/benchmarks.md): installs what they need, builds
# Release into build/release (or $BUILD_DIR), writes the data set into
# build/bench-data (or $BENCH_DATA), answers every question through our
# library, SQLite and the in-memory bound, compares whole processes
# (pemrick-cli against the sqlite3 command, without and with a confirmation
# condition, and its summary and missing against its award) with hyperfine, prints the table, for both mixes of
# log (today's and an active club member's), and writes it all to
# $BUILD_DIR/bench/results.md.
#
#   bash scripts/bench.sh            # all sizes: 10,000, 100,000, 1,000,000 records
#   bash scripts/bench.sh 100000     # one size only (the last is the one of the targets)
#   bash scripts/bench.sh --scale    # the scale table: 1, 3 and 10 million records
#   bash scripts/bench.sh --scale 1000000 10000000   # the scale table for these sizes
#
# The scale table ($BUILD_DIR/bench/scale.md) times whole processes of
# pemrick-cli (award, award --contacts --freq 7 --mode CW, summary) on logs
# of each size of both mixes, and each against the smallest size; it needs
# about 12 GB of data set for the default sizes.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build/release}
DATA=${BENCH_DATA:-build/bench-data}
SCALE=0
if [ "${1:-}" = "--scale" ]; then
  SCALE=1
  shift
fi
SIZES=("$@")
if [ ${#SIZES[@]} -eq 0 ]; then
  if [ "$SCALE" = 1 ]; then SIZES=(1000000 3000000 10000000); else SIZES=(10000 100000 1000000); fi
fi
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

source scripts/configure.sh
configure_build "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DPEMRICK_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target pemrick_bench pemrick_bench_gen \
  pemrick_micro_bench pemrick-cli
BIN="$BUILD_DIR/bin"
OUT="$BUILD_DIR/bench"
mkdir -p "$OUT" "$DATA"

# The two mixes of log (docs/benchmarks.md): today's under $DATA, an active
# club member's under $DATA/club.
MIXES=(today club)
mix_dir() { if [ "$1" = today ]; then echo "$DATA"; else echo "$DATA/$1"; fi; }

if [ "$SCALE" = 1 ]; then
  # Per mix and question one hyperfine call over every size, so that the
  # sizes alternate in the same minutes; the medians, and each size's
  # against the smallest.
  SMALLEST=${SIZES[0]}
  {
    HEAD="| mix | question |"
    RULE="|---|---|"
    for N in "${SIZES[@]}"; do HEAD+=" $N records |"; RULE+="---:|"; done
    for N in "${SIZES[@]:1}"; do HEAD+=" $N / $SMALLEST |"; RULE+="---:|"; done
    echo "$HEAD"
    echo "$RULE"
  } >"$OUT/scale.md"
  for MIX in "${MIXES[@]}"; do
    MD=$(mix_dir "$MIX")
    mkdir -p "$MD"
    for N in "${SIZES[@]}"; do
      if [ ! -f "$MD/$N/log.ndx" ] || [ ! -f "$MD/$N/UserList.usr" ]; then
        echo "== writing the data set ($MIX mix, $N records) into $MD"
        "$BIN/pemrick_bench_gen" --mix "$MIX" "$MD" "$N"
      fi
    done
    for Q in "award --call JA1ZZZ" "award --call JA1ZZZ --contacts --freq 7 --mode CW" "summary"; do
      ARGS=()
      for N in "${SIZES[@]}"; do
        ARGS+=(-n "$N" "$BIN/pemrick-cli $Q --users $MD/$N/UserList.usr --log $MD/$N/log.mst")
      done
      hyperfine -N --warmup 3 --runs 21 --export-csv "$OUT/scale.csv" "${ARGS[@]}" >/dev/null
      # Columns: command, mean, stddev, median, ...; one row per size.
      awk -F, -v mix="$MIX" -v q="${Q/ --call JA1ZZZ/}" 'NR > 1 { m[NR - 1] = $4; n = NR - 1 }
        END {
          printf "| %s | `%s` |", mix, q
          for (i = 1; i <= n; ++i) printf " %.1f ms |", m[i] * 1000
          for (i = 2; i <= n; ++i) printf " %.2f |", m[i] / m[1]
          printf "\n"
        }' "$OUT/scale.csv" >>"$OUT/scale.md"
    done
  done
  echo "== the scale table (medians of 21 runs; against $SMALLEST records): $OUT/scale.md"
  cat "$OUT/scale.md"
  exit 0
fi

for MIX in "${MIXES[@]}"; do
  MD=$(mix_dir "$MIX")
  MO="$OUT/$MIX"
  mkdir -p "$MO" "$MD"
  echo "== writing the data set ($MIX mix) into $MD"
  "$BIN/pemrick_bench_gen" --mix "$MIX" "$MD" "${SIZES[@]}"

  echo "== the questions ($MIX mix): ours, SQLite, bound"
  "$BIN/pemrick_bench" "$MD" --out "$MO/questions.md" "${SIZES[@]}" | tee "$MO/questions.txt"

  echo "== single operations ($MIX mix, Google Benchmark, log of $LARGEST records)"
  PEMRICK_BENCH_DATA="$MD" PEMRICK_BENCH_RECORDS="$LARGEST" "$BIN/pemrick_micro_bench" \
    --benchmark_min_time=0.2 2>/dev/null | tee "$MO/operations.txt"

  echo "== whole processes ($MIX mix) on the log of $LARGEST records (hyperfine)"
  D="$MD/$LARGEST"
  CLI="$BIN/pemrick-cli"
  U="--users $D/UserList.usr --log $D/log.mst"
  SQL="sqlite3 -readonly $D/log.sqlite"
  hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/award_process.md" \
    -n "pemrick-cli award" "$CLI award $U --call JA1ZZZ" \
    -n "sqlite3 (the same count)" "$SQL \"$(cat "$D/award.sql")\""
  hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/award_contacts_process.md" \
    -n "pemrick-cli award --contacts" "$CLI award $U --call JA1ZZZ --contacts" \
    -n "sqlite3 (the same count)" "$SQL \"$(cat "$D/award_contacts.sql")\""
  hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/award_cw_process.md" \
    -n "pemrick-cli award --freq 7 --mode CW" "$CLI award $U --call JA1ZZZ --freq 7 --mode CW" \
    -n "sqlite3 (the same count)" "$SQL \"$(cat "$D/award_cw.sql")\""
  hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/award_contacts_cw_process.md" \
    -n "pemrick-cli award --contacts --freq 7 --mode CW" \
    "$CLI award $U --call JA1ZZZ --contacts --freq 7 --mode CW" \
    -n "sqlite3 (the same count)" "$SQL \"$(cat "$D/award_contacts_cw.sql")\""
  hyperfine --warmup 2 --runs 10 --export-markdown "$MO/list_process.md" \
    -n "pemrick-cli list > /dev/null" "$CLI list $U > /dev/null" \
    -n "sqlite3 (the same rows) > /dev/null" \
    "sqlite3 -readonly -separator '	' $D/log.sqlite \"$(cat "$D/list.sql")\" > /dev/null"
  hyperfine --warmup 2 --runs 10 --export-markdown "$MO/list_cw_process.md" \
    -n "pemrick-cli list --freq 7 --mode CW > /dev/null" \
    "$CLI list $U --freq 7 --mode CW > /dev/null" \
    -n "sqlite3 (the same rows) > /dev/null" \
    "sqlite3 -readonly -separator '	' $D/log.sqlite \"$(cat "$D/list_cw.sql")\" > /dev/null"
  # The same questions with a confirmation condition: LoTW alone, and any
  # of the three (card, LoTW, eQSL), against sqlite3.
  for SET in lotw all; do
    LIST=$SET
    if [ "$SET" = all ]; then LIST=card,lotw,eqsl; fi
    C="--confirmed $LIST"
    hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/award_${SET}_process.md" \
      -n "pemrick-cli award $C" "$CLI award $U --call JA1ZZZ $C" \
      -n "sqlite3 (the same count)" "$SQL \"$(cat "$D/award_$SET.sql")\""
    hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/award_contacts_${SET}_process.md" \
      -n "pemrick-cli award --contacts $C" "$CLI award $U --call JA1ZZZ --contacts $C" \
      -n "sqlite3 (the same count)" "$SQL \"$(cat "$D/award_contacts_$SET.sql")\""
    hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/award_cw_${SET}_process.md" \
      -n "pemrick-cli award --freq 7 --mode CW $C" \
      "$CLI award $U --call JA1ZZZ --freq 7 --mode CW $C" \
      -n "sqlite3 (the same count)" "$SQL \"$(cat "$D/award_cw_$SET.sql")\""
    hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/award_contacts_cw_${SET}_process.md" \
      -n "pemrick-cli award --contacts --freq 7 --mode CW $C" \
      "$CLI award $U --call JA1ZZZ --contacts --freq 7 --mode CW $C" \
      -n "sqlite3 (the same count)" "$SQL \"$(cat "$D/award_contacts_cw_$SET.sql")\""
  done
  hyperfine --warmup 2 --runs 10 --export-markdown "$MO/list_lotw_process.md" \
    -n "pemrick-cli list --confirmed lotw > /dev/null" \
    "$CLI list $U --confirmed lotw > /dev/null" \
    -n "sqlite3 (the same rows) > /dev/null" \
    "sqlite3 -readonly -separator '	' $D/log.sqlite \"$(cat "$D/list_lotw.sql")\" > /dev/null"
  hyperfine --warmup 2 --runs 10 --export-markdown "$MO/list_cw_lotw_process.md" \
    -n "pemrick-cli list --freq 7 --mode CW --confirmed lotw > /dev/null" \
    "$CLI list $U --freq 7 --mode CW --confirmed lotw > /dev/null" \
    -n "sqlite3 (the same rows) > /dev/null" \
    "sqlite3 -readonly -separator '	' $D/log.sqlite \"$(cat "$D/list_cw_lotw.sql")\" > /dev/null"
  # The table by band and mode and the users still missing, against the
  # award count they are built on (docs/benchmarks.md).
  hyperfine -N --warmup 3 --runs 15 --export-markdown "$MO/summary_process.md" \
    -n "pemrick-cli award" "$CLI award $U --call JA1ZZZ" \
    -n "pemrick-cli award --contacts --freq 7 --mode CW" \
    "$CLI award $U --call JA1ZZZ --contacts --freq 7 --mode CW" \
    -n "pemrick-cli summary" "$CLI summary $U" \
    -n "pemrick-cli summary --contacts" "$CLI summary $U --contacts" \
    -n "pemrick-cli missing" "$CLI missing $U" \
    -n "pemrick-cli missing --freq 7 --mode CW" "$CLI missing $U --freq 7 --mode CW" \
    -n "pemrick-cli summary --confirmed lotw" "$CLI summary $U --confirmed lotw" \
    -n "pemrick-cli missing --confirmed lotw" "$CLI missing $U --confirmed lotw"
done

{
  for MIX in "${MIXES[@]}"; do
    MO="$OUT/$MIX"
    echo "## The $MIX mix"
    echo
    cat "$MO/questions.md"
    echo
    echo "### Whole processes ($MIX mix, log of $LARGEST records, hyperfine)"
    for t in award award_contacts award_cw award_contacts_cw \
      award_lotw award_contacts_lotw award_cw_lotw award_contacts_cw_lotw \
      award_all award_contacts_all award_cw_all award_contacts_cw_all \
      list list_cw list_lotw list_cw_lotw summary; do
      echo
      cat "$MO/${t}_process.md"
    done
    echo
    echo "### Single operations ($MIX mix, Google Benchmark, log of $LARGEST records)"
    echo
    echo '```'
    grep -E '^(BM_|Benchmark|-)' "$MO/operations.txt"
    echo '```'
    echo
  done
} >"$OUT/results.md"
echo "== results: $OUT/results.md"
