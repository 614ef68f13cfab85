# The contact list window and its grid on Qt's offscreen platform, in the
# real program (the application shell's test fixture) on files made by the
# library's writer.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(contactlist_window_test
  list_window_test.cc
  ${CMAKE_SOURCE_DIR}/tests/app/app_fixture.cc
)
target_link_libraries(contactlist_window_test PRIVATE
  pemrick_app pemrick_platform_testing pemrick_qt_gtest_main pemrick_test_support zarnel50
  Qt6::Test)
# NO_PRETTY_VALUES: parameterised tests go by their own names, not by their bytes.
gtest_discover_tests(contactlist_window_test NO_PRETTY_VALUES
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
