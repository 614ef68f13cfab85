# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the build scripts: configures a build folder for a set of
# options, again whenever the set differs from the one it was last
# configured with.
#
#   configure_build BUILD_DIR [CMAKE_ARGUMENT...]
# The set is the arguments, the generator (Ninja where it is installed) and
# the compilers named by $CC and $CXX; the folder keeps it in
# BUILD_DIR/pemrick-configure.txt.  A folder configured with another set, or
# by hand, is configured afresh (cmake --fresh: a new cache holding exactly
# these options, the compilers' checks made again); its built files stay,
# and the build that follows remakes only what the new options change.
configure_build() {
  local build_dir=$1
  shift
  local gen=()
  if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
  local stamp="$build_dir/pemrick-configure.txt"
  local wanted
  wanted=$(printf '%s\n' "CC=${CC:-}" "CXX=${CXX:-}" "${gen[@]}" "$@")
  if [ -f "$build_dir/CMakeCache.txt" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  local fresh=()
  if [ -f "$build_dir/CMakeCache.txt" ]; then fresh=(--fresh); fi
  rm -f "$stamp"
  cmake "${fresh[@]}" -S . -B "$build_dir" "${gen[@]}" "$@"
  printf '%s\n' "$wanted" >"$stamp"
}
