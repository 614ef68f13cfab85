# The printer layer: the current printer and its device capabilities.
# Included by platform/CMakeLists.txt, or by the first area that needs it.
add_library(pemrick_print STATIC
  ${CMAKE_SOURCE_DIR}/platform/print/current_printer.cc
  ${CMAKE_SOURCE_DIR}/platform/print/device_caps.cc
)
target_link_libraries(pemrick_print PUBLIC Qt6::Gui Qt6::PrintSupport)
