#pragma once
// Every document reader there is, each over the same sink, and the bytes
// of a disk fed to all of them in order.

#include <memory>
#include <span>
#include <vector>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

class DocumentScanners {
 public:
  explicit DocumentScanners(DocumentSink &sink);

  void Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  void Finish();

 private:
  std::vector<std::unique_ptr<DocumentScanner>> scanners_;
};

}  // namespace orlamo::documents
