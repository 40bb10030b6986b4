#pragma once
// HTML pages anywhere in the disk's bytes, from "<!DOCTYPE html" or
// "<html" to "</html>", read as a browser shows them.

#include <memory>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

std::unique_ptr<DocumentScanner> MakeHtmlScanner(DocumentSink &sink);

}  // namespace orlamo::documents
