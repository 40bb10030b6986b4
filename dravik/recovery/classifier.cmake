add_library(orlamo_classifier STATIC ${CMAKE_CURRENT_LIST_DIR}/sector_classifier.cpp)
target_include_directories(orlamo_classifier PUBLIC ${PROJECT_SOURCE_DIR})
