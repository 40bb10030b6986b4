add_executable(orlamo_recovery_tests
  ${CMAKE_CURRENT_LIST_DIR}/pass_report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pass_runner_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/range_pass_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_pipeline_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recovery_output_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_disk_pass_test.cpp
)
target_link_libraries(orlamo_recovery_tests PRIVATE orlamo_recovery orlamo_classifier_reference orlamo_test_support GTest::gtest_main)
gtest_discover_tests(orlamo_recovery_tests)
