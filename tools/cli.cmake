# pemrick-cli: the award count and the contact list from the command line.
add_executable(pemrick-cli
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/award_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/list_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/main.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/open_files.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/options.cc
)
target_link_libraries(pemrick-cli PRIVATE
  pemrick_certificate_core pemrick_contactlist_core pemrick_import pemrick_logaccess pemrick_port
  Qt6::Gui Qt6::PrintSupport)
