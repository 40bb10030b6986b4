add_library(orlamo_recovery STATIC
  ${CMAKE_CURRENT_LIST_DIR}/classic_work.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classified_block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numbered_output_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pass_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pass_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/range_pass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/range_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_pipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recovery_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/safe_mode_drive_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stretch_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_disk_pass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/mapped_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/name_refusal_message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/pass_progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/pass_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/pass_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/read_failure_rule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/rescue_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thorough/block_feed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thorough/thorough_pass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thorough/thorough_work.cpp
)
target_include_directories(orlamo_recovery PUBLIC ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(orlamo_recovery PUBLIC orlamo_classifier orlamo_thorough orlamo_disk orlamo_common Threads::Threads)
