#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks that no file includes a header of a layer above its own
# (docs/architecture.md): each top-level folder has a rank, and a file may
# include headers of its own rank or below.  tests/, fuzz/ and bench/ stand
# above everything and may include any layer, but no other file includes
# theirs.  The layers below the windows use no Qt, the printed page apart.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A RANK=(
  [port]=0
  [zarnel50]=1
  [logaccess]=2
  [platform]=3
  [query]=4
  [award]=5 [import]=5
  [windows]=6
  [app]=7 [tools]=7 [packaging]=7
  [tests]=8 [fuzz]=8 [bench]=8
)
QT_FREE=(port zarnel50 logaccess query import)

status=0
while IFS= read -r file; do
  own=${file%%/*}
  [ -n "${RANK[$own]+x}" ] || { echo "check-layers: $file: folder $own has no rank"; status=1; continue; }
  while IFS= read -r included; do
    case $included in
      zarnel50.h | zarnel50_writer.h) layer=zarnel50 ;;  # the library's public headers
      */*) layer=${included%%/*} ;;
      *) layer=$own ;;  # beside the file
    esac
    if [ -z "${RANK[$layer]+x}" ]; then
      echo "check-layers: $file includes \"$included\" of no known layer"
      status=1
    elif [ "${RANK[$layer]}" -gt "${RANK[$own]}" ] || { [ "${RANK[$layer]}" -eq 8 ] && [ "${RANK[$own]}" -lt 8 ]; }; then
      echo "check-layers: $file ($own) includes \"$included\" ($layer, a layer above)"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files '*.cc' '*.h')

for dir in "${QT_FREE[@]}"; do
  if git grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' -- "$dir/" ; then
    echo "check-layers: $dir/ uses no Qt"
    status=1
  fi
done

if [ $status -eq 0 ]; then echo "check-layers: every include goes to its own layer or one below"; fi
exit $status
