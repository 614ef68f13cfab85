# The award count and the certificate's texts (no Qt), and the printed page
# with the logos built in; no window.
if(NOT TARGET pemrick_print)
  include(${CMAKE_CURRENT_LIST_DIR}/../platform/print/print.cmake)
endif()

add_library(pemrick_certificate_count STATIC
  ${CMAKE_CURRENT_LIST_DIR}/award_count.cc
  ${CMAKE_CURRENT_LIST_DIR}/award_summary.cc
  ${CMAKE_CURRENT_LIST_DIR}/certificate_text.cc
  ${CMAKE_CURRENT_LIST_DIR}/conditions.cc
  ${CMAKE_CURRENT_LIST_DIR}/missing_users.cc
)
target_link_libraries(pemrick_certificate_count PUBLIC pemrick_logaccess)

add_library(pemrick_certificate_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/print_certificate.cc
  ${CMAKE_CURRENT_LIST_DIR}/logos/logos.qrc
)
target_link_libraries(pemrick_certificate_core
  PUBLIC pemrick_certificate_count pemrick_print Qt6::Gui Qt6::PrintSupport)

# Draws the two logos again; the images it made are kept in the tree:
#   cmake --build build --target pemrick_make_logos
#   QT_QPA_PLATFORM=offscreen build/bin/pemrick_make_logos certificate/logos
add_executable(pemrick_make_logos EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/logos/make_logos.cc)
target_link_libraries(pemrick_make_logos PRIVATE Qt6::Gui)
