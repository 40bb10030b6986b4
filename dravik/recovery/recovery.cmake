add_library(orlamo_recovery STATIC
  ${CMAKE_CURRENT_LIST_DIR}/recovery_output.cpp
)
target_include_directories(orlamo_recovery PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orlamo_recovery PUBLIC orlamo_classifier orlamo_disk orlamo_common)
