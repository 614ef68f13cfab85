# The certificate window.  It reads the main window's boxes and blocks, so it
# and the application shell link each other.
add_library(pemrick_certificate_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/certificate_window.cc
)
target_link_libraries(pemrick_certificate_ui PUBLIC
  pemrick_platform pemrick_logaccess pemrick_certificate_core pemrick_app)
