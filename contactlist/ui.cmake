# The contact list window and its grid.  It reads the main window's boxes and
# blocks, so it and the application shell link each other.
add_library(pemrick_contactlist_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/draw_grid.cc
  ${CMAKE_CURRENT_LIST_DIR}/list_window.cc
)
target_link_libraries(pemrick_contactlist_ui PUBLIC
  pemrick_platform pemrick_logaccess pemrick_contactlist_core pemrick_app)
