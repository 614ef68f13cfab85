# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Included by the top CMakeLists.txt when PEMRICK_FUZZ is on, before any
# target: everything is built with the fuzzer's coverage instrumentation and
# with AddressSanitizer and UBSan, and any report ends the run.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "PEMRICK_FUZZ needs clang: configure with CC=clang CXX=clang++ "
                      "(scripts/fuzz.sh does)")
endif()
if(PEMRICK_SANITIZE)
  message(FATAL_ERROR "PEMRICK_FUZZ brings its own sanitizers; leave PEMRICK_SANITIZE off")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -gline-tables-only)
add_link_options(-fsanitize=address,undefined)
