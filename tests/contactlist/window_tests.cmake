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

# The grid on its own.
add_executable(contactlist_grid_test draw_grid_test.cc)
target_link_libraries(contactlist_grid_test PRIVATE
  pemrick_contactlist_ui pemrick_app pemrick_qt_gtest_main Qt6::Test)
gtest_discover_tests(contactlist_grid_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The list window under a real X server and window manager.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_executable(contactlist_x11_test
    list_window_x11_test.cc
    ${CMAKE_SOURCE_DIR}/tests/app/app_fixture.cc
  )
  target_link_libraries(contactlist_x11_test PRIVATE
    pemrick_app pemrick_platform_testing pemrick_qt_gtest_main pemrick_test_support zarnel50
    Qt6::Test)
  add_test(NAME contactlist_x11_under_openbox
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            bash ${CMAKE_SOURCE_DIR}/tests/support/with_openbox.sh
            $<TARGET_FILE:contactlist_x11_test>)
  set_tests_properties(contactlist_x11_under_openbox PROPERTIES
    TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=xcb")
endif()
