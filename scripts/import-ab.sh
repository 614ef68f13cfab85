#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Times `znlog import-adif` of one ADIF file by two or more builds, in
# alternating rounds, so that the machine's slow and fast minutes fall on
# every build alike (docs/benchmarks.md, "The import").  Each run is pinned
# to the same cores, starts with the page cache warm and no output left from
# the run before; the wall and CPU (user + system) times are printed as
# medians and minimums per build.
#
#   scripts/import-ab.sh ADIF ROUNDS ZNLOG...
#   CORES=2,3 scripts/import-ab.sh build/bench-data/1000000/log.adi 10 \
#       /old/build/release/bin/znlog build/release/bin/znlog
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,12p' "$0" >&2
  exit 2
fi
ADIF=$1
ROUNDS=$2
shift 2
CORES=${CORES:-2,3}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
cat "$ADIF" >/dev/null
for _ in $(seq "$ROUNDS"); do
  k=0
  for bin in "$@"; do
    k=$((k + 1))
    rm -f "$OUT/x.mst" "$OUT/x.ndx"
    /usr/bin/time -f "$k %e %U %S" -o "$OUT/time" taskset -c "$CORES" \
      "$bin" import-adif "$ADIF" "$OUT/x.mst" >/dev/null 2>&1 || echo "$k failed" >&2
    cat "$OUT/time" >>"$OUT/all"
  done
done
python3 - "$OUT/all" "$@" <<'PY'
import statistics, sys
wall, cpu = {}, {}
for line in open(sys.argv[1]):
    k, w, u, s = line.split()
    wall.setdefault(int(k), []).append(float(w))
    cpu.setdefault(int(k), []).append(float(u) + float(s))
for k in sorted(wall):
    print("%s: wall median %.3f s, min %.3f s; cpu median %.3f s, min %.3f s" % (
        sys.argv[k + 1], statistics.median(wall[k]), min(wall[k]),
        statistics.median(cpu[k]), min(cpu[k])))
PY
