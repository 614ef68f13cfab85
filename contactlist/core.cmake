# The scan behind the contact list; no window.
add_library(pemrick_contactlist_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/list_scan.cc
)
target_link_libraries(pemrick_contactlist_core PUBLIC pemrick_certificate_count pemrick_logaccess)
