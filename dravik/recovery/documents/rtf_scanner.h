#pragma once
// RTF documents anywhere in the disk's bytes, from "{\rtf" to the brace
// that closes it, read as a word processor shows them.

#include <memory>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

std::unique_ptr<DocumentScanner> MakeRtfScanner(DocumentSink &sink);

}  // namespace orlamo::documents
