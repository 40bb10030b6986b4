#pragma once
// Finds zip archives (office documents, OpenDocument files, e-books, any
// zip) by their local headers and reads the text of their text members.
// An archive's run of members, one after the other, is one document.

#include <memory>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

std::unique_ptr<DocumentScanner> MakeZipScanner(DocumentSink &sink);

}  // namespace orlamo::documents
