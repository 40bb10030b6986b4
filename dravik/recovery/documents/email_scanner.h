#pragma once
// Mail messages anywhere in the disk's bytes (an .eml file, an mbox, a
// mail store's text), from their header block to the next mbox "From "
// line or the end of the text: the From, To, Cc, Date and Subject headers,
// then the text of the body's text parts.

#include <memory>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

std::unique_ptr<DocumentScanner> MakeEmailScanner(DocumentSink &sink);

}  // namespace orlamo::documents
