/*
 * Gives each document kind and document state its lower-case name, as used in file names and the
 * index.
 */
#include "dravik/recovery/documents/document_kind.h"

namespace orlamo::documents {

std::string_view KindName(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kDocx:
      return "docx";
    case DocumentKind::kXlsx:
      return "xlsx";
    case DocumentKind::kPptx:
      return "pptx";
    case DocumentKind::kOdt:
      return "odt";
    case DocumentKind::kOds:
      return "ods";
    case DocumentKind::kOdp:
      return "odp";
    case DocumentKind::kZip:
      return "zip";
    case DocumentKind::kPdf:
      return "pdf";
    case DocumentKind::kGz:
      return "gz";
    case DocumentKind::kRtf:
      return "rtf";
    case DocumentKind::kHtml:
      return "html";
    case DocumentKind::kEml:
      return "eml";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast; it is named as a
  // plain zip.
  return "zip";
}

std::string_view StateName(DocumentState state) {
  switch (state) {
    case DocumentState::kComplete:
      return "complete";
    case DocumentState::kPartial:
      return "partial";
    case DocumentState::kReassembled:
      return "reassembled";
  }
  // As above: a value outside the enumerators is reported as partial rather than complete.
  return "partial";
}

}  // namespace orlamo::documents
