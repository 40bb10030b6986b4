#include "dravik/recovery/documents/tests/markup_test_sink.h"

#include <algorithm>

namespace orlamo::documents {

DocumentId RecordingSink::DocumentStarted(std::uint64_t offset, DocumentKind kind) {
  documents.push_back(RecordedDocument{offset, kind, {}, false, {}});
  return documents.size() - 1;
}

void RecordingSink::DocumentLine(DocumentId id, std::string_view line) {
  if (documents.at(id).ended) lineAfterEnd = true;
  documents.at(id).lines.emplace_back(line);
}

void RecordingSink::DocumentEnded(DocumentId id, const DocumentSummary &summary) {
  documents.at(id).ended = true;
  documents.at(id).summary = summary;
}

void RecordingSink::Claimed(std::uint64_t from, std::uint64_t to) {
  if (to > fedTo) claimedAheadOfFeed = true;
  if (!claims.empty() && claims.back().second == from) {
    claims.back().second = to;
  } else {
    claims.emplace_back(from, to);
  }
}

void FeedInChunks(const ScannerFactory &make, RecordingSink &sink, std::string_view bytes, std::size_t chunk,
                  std::uint64_t offset) {
  auto scanner = make(sink);
  const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    const std::size_t n = std::min(step, bytes.size() - at);
    sink.fedTo = offset + at + n;
    scanner->Feed(offset + at, {reinterpret_cast<const std::uint8_t *>(bytes.data()) + at, n});
  }
  scanner->Finish();
}

std::string Text(const RecordingSink &sink) {
  std::string text;
  for (std::size_t d = 0; d < sink.documents.size(); ++d) {
    if (d > 0) text += "\n--\n";
    for (std::size_t i = 0; i < sink.documents[d].lines.size(); ++i) {
      if (i > 0) text += '\n';
      text += sink.documents[d].lines[i];
    }
  }
  return text;
}

}  // namespace orlamo::documents
