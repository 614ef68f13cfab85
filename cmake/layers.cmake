# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The layers on the include path (docs/architecture.md, "The build").
#
# Every header is included by its path from the top of the tree
# ("query/conditions.h", "zarnel50/src/format.h"), yet the top itself is on
# no target's include path.  Instead each library names the folders whose
# headers it provides, and the build makes, for that library alone, a folder
# build/layers/LIBRARY/ holding a symbolic link at each such path to the
# folder in the tree.  That folder is on the include path of the library and
# of every target that links it, PUBLIC (or PRIVATE, below) as the link is,
# so a file can include a layer's headers only when its target links the
# layer: any other include of them fails to compile.
#
#   pemrick_headers(TARGET PATH...)
# PATH is a folder ("award", "platform/print") or a single header
# ("windows/stored_geometry.h") of the tree.  The headers of an executable
# or a module are its own: they go on its private include path only.
set(PEMRICK_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

function(pemrick_headers target)
  set(root ${PEMRICK_LAYERS_DIR}/${target})
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "pemrick_headers(${target}): no ${path} in the tree")
    endif()
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "MODULE_LIBRARY")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endif()
endfunction()
