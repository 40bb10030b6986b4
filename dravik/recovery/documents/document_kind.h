#pragma once
// What kind of document a reader found, and how whole its text came back.

#include <string_view>

namespace orlamo::documents {

enum class DocumentKind {
  kDocx,
  kXlsx,
  kPptx,
  kOdt,
  kOds,
  kOdp,
  kZip,  // the text members of any other zip archive (an e-book, a folder of notes)
  kPdf,
  kGz,
  kRtf,
  kHtml,
  kEml,
};

// The name in file names and the index: "docx", "pdf", ...
std::string_view KindName(DocumentKind kind);

enum class DocumentState {
  kComplete,     // read to its end, every check it has passed
  kPartial,      // text up to a break, or around a damaged stretch
  kReassembled,  // a split part put back together; its CRC-32 and size agree
};

// "complete", "partial" or "reassembled".
std::string_view StateName(DocumentState state);

}  // namespace orlamo::documents
