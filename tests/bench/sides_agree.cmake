# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes a small data set and answers every question once on all sides.
foreach(size 3000 12000)
  execute_process(COMMAND ${GEN} ${DIR} ${size} RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pemrick_bench_gen failed: ${rc}")
  endif()
  execute_process(COMMAND ${BENCH} ${DIR} --quick ${size} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pemrick_bench ${size}: ${rc}\n${out}\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
