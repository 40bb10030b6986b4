# The readers of document formats (zip members, office XML, PDF text, gzip,
# RTF, HTML, e-mail): bytes and offsets in, lines of text and a state out.
# They know nothing of passes, files or windows.
find_package(ZLIB REQUIRED)
find_package(EXPAT REQUIRED)
add_library(orlamo_documents STATIC
  ${CMAKE_CURRENT_LIST_DIR}/document_kind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_scanners.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8_append.cpp
  # Markup readers: RTF, HTML, e-mail
  ${CMAKE_CURRENT_LIST_DIR}/byte_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/markup_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stream_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtf_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html_entities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mime_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/email_scanner.cpp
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
# PDF text: documents found anywhere in the disk's bytes.
target_sources(orlamo_documents PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pdf_content_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_lexer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_stream_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_text_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_to_unicode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_value.cpp
)
