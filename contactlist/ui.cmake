# The contact list window.  It reads the main window's boxes and blocks, so it
# and the application shell link each other.
add_library(pemrick_contactlist_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/list_window.cc
)
target_link_libraries(pemrick_contactlist_ui PUBLIC pemrick_platform pemrick_logaccess pemrick_app)
