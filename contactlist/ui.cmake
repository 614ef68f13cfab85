# The contact list window and its grid.  It reads the main window's boxes and
# blocks, so it and the application shell link each other.
add_library(pemrick_contactlist_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/draw_grid.cc
  ${CMAKE_CURRENT_LIST_DIR}/list_window.cc
)
target_link_libraries(pemrick_contactlist_ui PUBLIC
  pemrick_platform pemrick_logaccess pemrick_contactlist_core pemrick_app)

# list_bench: the build and the scrolling of a list of a million rows (not a
# test).
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(list_bench ${CMAKE_CURRENT_LIST_DIR}/bench/list_bench.cc)
target_link_libraries(list_bench PRIVATE pemrick_app pemrick_platform_testing zarnel50 Qt6::Test)
