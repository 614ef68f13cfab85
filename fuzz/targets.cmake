# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The fuzz targets, built two ways from the same sources:
# - with PEMRICK_FUZZ (clang): libFuzzer programs, run by scripts/fuzz.sh;
# - otherwise: replay programs (fuzz/replay_main.cc) that run each target
#   once over its seed corpus (fuzz/corpus/NAME) and over every input a
#   fuzzer ever stopped on (fuzz/regressions/NAME), as tests of the normal
#   suite (and under sanitizers in scripts/sanitize.sh).
set(PEMRICK_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
# The targets, fuzz/NAME.cc each.  A fuzz build writes their names, one a
# line, to fuzz-targets.txt in the build folder, for scripts/fuzz.sh.
set(PEMRICK_FUZZ_TARGETS
  fuzz_log fuzz_userlist fuzz_adi fuzz_adx fuzz_csv fuzz_logcsv fuzz_profile fuzz_ichiran fuzz_text)
if(PEMRICK_FUZZ)
  list(JOIN PEMRICK_FUZZ_TARGETS "\n" names)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${names}\n")
endif()

add_library(pemrick_fuzz_support STATIC
  ${PEMRICK_FUZZ_DIR}/fixtures.cc
  ${PEMRICK_FUZZ_DIR}/import_check.cc
  ${PEMRICK_FUZZ_DIR}/op_walk.cc
  ${PEMRICK_FUZZ_DIR}/support.cc
)
pemrick_headers(pemrick_fuzz_support fuzz)
target_link_libraries(pemrick_fuzz_support PUBLIC
  pemrick_import pemrick_award pemrick_query pemrick_list_geometry pemrick_logaccess
  pemrick_port pemrick_test_support zarnel50 zarnel50_parts)

foreach(name ${PEMRICK_FUZZ_TARGETS})
  if(PEMRICK_FUZZ)
    add_executable(${name} ${PEMRICK_FUZZ_DIR}/${name}.cc)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name}_replay ${PEMRICK_FUZZ_DIR}/${name}.cc ${PEMRICK_FUZZ_DIR}/replay_main.cc)
    add_test(NAME ${name}_replay
      COMMAND ${name}_replay ${PEMRICK_FUZZ_DIR}/corpus/${name} ${PEMRICK_FUZZ_DIR}/regressions/${name})
    set(name ${name}_replay)
  endif()
  target_link_libraries(${name} PRIVATE pemrick_fuzz_support)
endforeach()

# Writes the seed corpora again (they are kept in the tree):
#   cmake --build build --target pemrick_fuzz_seeds && build/bin/pemrick_fuzz_seeds fuzz/corpus
add_executable(pemrick_fuzz_seeds EXCLUDE_FROM_ALL ${PEMRICK_FUZZ_DIR}/make_seeds.cc)
target_link_libraries(pemrick_fuzz_seeds PRIVATE pemrick_fuzz_support)
if(PEMRICK_FUZZ)
  add_custom_target(pemrick_fuzz_all DEPENDS ${PEMRICK_FUZZ_TARGETS})
endif()
