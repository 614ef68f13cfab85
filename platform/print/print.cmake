# The printer layer: the current printer and its device capabilities.
# Included by platform/CMakeLists.txt, or by the first area that needs it.
add_library(pemrick_print STATIC
  ${CMAKE_CURRENT_LIST_DIR}/current_printer.cc
  ${CMAKE_CURRENT_LIST_DIR}/device_caps.cc
)
target_link_libraries(pemrick_print PUBLIC Qt6::Gui Qt6::PrintSupport)
