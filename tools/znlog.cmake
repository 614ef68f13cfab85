# The import parsers, as a library the tool and the benchmarks share, and the
# tool znlog itself (import, info, dump, reindex, demo).
add_library(pemrick_import STATIC
  ${CMAKE_CURRENT_LIST_DIR}/import/adi_reader.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/adif_import.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/adif_record.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/adx_reader.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/csv_reader.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/demo_data.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/folders.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/import_report.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/import_service.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/input_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/log_csv_import.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/qso_mapper.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/text_encoding.cc
  ${CMAKE_CURRENT_LIST_DIR}/import/user_import.cc
)
target_link_libraries(pemrick_import PUBLIC zarnel50 pemrick_port Qt6::Core)

add_executable(znlog
  ${CMAKE_CURRENT_LIST_DIR}/znlog/main.cc
  ${CMAKE_CURRENT_LIST_DIR}/znlog/commands.cc
  ${CMAKE_CURRENT_LIST_DIR}/znlog/inspect.cc
  ${CMAKE_CURRENT_LIST_DIR}/znlog/progress.cc
)
target_link_libraries(znlog PRIVATE pemrick_import pemrick_logaccess)
