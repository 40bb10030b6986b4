#pragma once
// A DocumentSink that records what a markup scanner told it, and ways to
// feed a scanner the same bytes in chunks of any size.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

struct RecordedDocument {
  std::uint64_t offset = 0;
  DocumentKind startKind = DocumentKind::kZip;
  std::vector<std::string> lines;
  bool ended = false;
  DocumentSummary summary;
};

class RecordingSink : public DocumentSink {
 public:
  DocumentId DocumentStarted(std::uint64_t offset, DocumentKind kind) override;
  void DocumentLine(DocumentId id, std::string_view line) override;
  void DocumentEnded(DocumentId id, const DocumentSummary &summary) override;
  void Claimed(std::uint64_t from, std::uint64_t to) override;

  std::vector<RecordedDocument> documents;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> claims;  // merged where they touch
  std::uint64_t fedTo = 0;                                      // set by the feeding helpers, to check claims against
  bool claimedAheadOfFeed = false;
  bool lineAfterEnd = false;
};

using ScannerFactory = std::function<std::unique_ptr<DocumentScanner>(DocumentSink &)>;

// Feeds `bytes` from `offset` in chunks of `chunk` bytes (0: whole), then Finish.
void FeedInChunks(const ScannerFactory &make, RecordingSink &sink, std::string_view bytes, std::size_t chunk,
                  std::uint64_t offset = 4096);

// The rules every line meets: not empty, valid UTF-8, no control
// character but TAB, within the cap.
bool WellFormedLine(std::string_view line);

// The documents' lines joined with '\n', documents separated by "\n--\n".
std::string Text(const RecordingSink &sink);

}  // namespace orlamo::documents
