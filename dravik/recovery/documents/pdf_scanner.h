#pragma once
// Finds PDF documents anywhere in a disk's bytes and reads their text.

#include <memory>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

// A document starts at `%PDF-` (told to the sink once an object or %%EOF
// follows) and ends at the last `%%EOF` before its syntax stops, at a hole,
// at a long stretch without PDF syntax, or at the end of the disk. After a
// hole cuts one, the objects that follow within a bound are read as another,
// partial document. Text comes out when a document ends, its fonts known.
std::unique_ptr<DocumentScanner> MakePdfScanner(DocumentSink &sink);

}  // namespace orlamo::documents
