#pragma once
// Finds gzip streams by their headers and keeps the text of those whose
// content is text (a compressed log, a .txt.gz, a tarball of notes is not:
// tar headers are binary).

#include <memory>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

std::unique_ptr<DocumentScanner> MakeGzipScanner(DocumentSink &sink);

}  // namespace orlamo::documents
