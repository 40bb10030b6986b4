# The readers of document formats (zip members, office XML, PDF text, gzip,
# RTF, HTML, e-mail): bytes and offsets in, lines of text and a state out.
# They know nothing of passes, files or windows.
find_package(ZLIB REQUIRED)
find_package(EXPAT REQUIRED)
add_library(orlamo_documents STATIC
  ${CMAKE_CURRENT_LIST_DIR}/document_kind.cpp
  # Zip members, their XML parts as lines, gzip
  ${CMAKE_CURRENT_LIST_DIR}/line_cleaner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/part_kind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paragraph_collector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fragment_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_part_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_part_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/part_text_factory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signature_finder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raw_inflater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_local_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plausible_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/split_member_joiner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_sniffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gzip_scanner.cpp
)
target_include_directories(orlamo_documents PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orlamo_documents PUBLIC ZLIB::ZLIB EXPAT::EXPAT)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests ${CMAKE_CURRENT_BINARY_DIR}/documents_tests)
