# The product classifier.
add_library(orlamo_classifier STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sector_classifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classifier_byte_masks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classifier_mask_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classifier_edits.cpp
)
target_include_directories(orlamo_classifier PUBLIC ${PROJECT_SOURCE_DIR})

# The step-by-step reference and the generated sectors that the tests and
# the benchmark hold the product classifier against; not part of any program.
add_library(orlamo_classifier_reference STATIC
  ${CMAKE_CURRENT_LIST_DIR}/classifier_reference.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classifier_corpus.cpp
)
target_link_libraries(orlamo_classifier_reference PUBLIC orlamo_classifier)
