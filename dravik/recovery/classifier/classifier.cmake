# The product classifier.
add_library(orlamo_classifier STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sector_classifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classifier_byte_masks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classifier_mask_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classifier_edits.cpp
)
target_include_directories(orlamo_classifier PUBLIC ${PROJECT_SOURCE_DIR})

