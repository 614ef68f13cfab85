# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The hardening Debian gives the programs it ships (dpkg-buildflags'
# defaults, with -z now): the C library's checked forms of its copying and
# formatting calls wherever the compiler optimises, and a relocation table
# that is resolved at start and then made read-only.  The programs read
# files from anywhere (ADIF exports, rosters, logs); these checks end a run
# that an overflow would otherwise let go on.  Not in the sanitizer and
# fuzz builds: their own checks see more, and the checked calls would hide
# copies from them.
if(NOT PEMRICK_INSTRUMENTED)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    # -U first: a compiler that defines it already would otherwise warn.
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
