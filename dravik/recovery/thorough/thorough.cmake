# The thorough scanner and its output, a library of their own so the tests
# and benchmarks can link them without the passes.
add_library(orlamo_thorough STATIC
  ${CMAKE_CURRENT_LIST_DIR}/byte_classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/claimed_run_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/class_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_collector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eight_bit_piece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hopeless_pieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/index_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keep_counters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parallel_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_stretch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_tally.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quiet_point.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorded_runs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_assembler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_file_jobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_lane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/structure_sector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text8_marks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thorough_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit_masks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8_leads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wide_candidates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wide_run.cpp
)
target_include_directories(orlamo_thorough PUBLIC ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(orlamo_thorough PUBLIC orlamo_documents orlamo_common orlamo_platform Threads::Threads)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests ${CMAKE_CURRENT_BINARY_DIR}/thorough_tests)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/fuzz ${CMAKE_CURRENT_BINARY_DIR}/thorough_fuzz)
