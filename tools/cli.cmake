# pemrick-cli: the award count, its table by band and mode, the contact list
# and the users still missing, from the command line.
add_executable(pemrick-cli
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/award_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/list_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/main.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/missing_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/open_files.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/options.cc
  ${CMAKE_CURRENT_LIST_DIR}/pemrick_cli/summary_command.cc
)
target_link_libraries(pemrick-cli PRIVATE
  pemrick_certificate_core pemrick_contactlist_core pemrick_import pemrick_logaccess pemrick_port
  Qt6::Gui Qt6::PrintSupport)
