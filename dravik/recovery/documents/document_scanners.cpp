#include "dravik/recovery/documents/document_scanners.h"

namespace orlamo::documents {

DocumentScanners::DocumentScanners(DocumentSink &) {}

void DocumentScanners::Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  for (const std::unique_ptr<DocumentScanner> &scanner : scanners_) scanner->Feed(offset, bytes);
}

void DocumentScanners::Finish() {
  for (const std::unique_ptr<DocumentScanner> &scanner : scanners_) scanner->Finish();
}

}  // namespace orlamo::documents
