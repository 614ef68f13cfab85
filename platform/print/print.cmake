# The printer layer: the current printer, its device capabilities and the
# start of a print job.
# Included by platform/CMakeLists.txt, or by the first area that needs it.
add_library(pemrick_print STATIC
  ${CMAKE_CURRENT_LIST_DIR}/current_printer.cc
  ${CMAKE_CURRENT_LIST_DIR}/device_caps.cc
  ${CMAKE_CURRENT_LIST_DIR}/print_job.cc
)
target_link_libraries(pemrick_print PUBLIC Qt6::Gui Qt6::PrintSupport)
