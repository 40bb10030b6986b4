#pragma once
// A DocumentSink that keeps what a scanner told it, and checks on the way
// what every scanner owes its sink: clean lines, claims only of bytes fed,
// lines and ends only for started documents.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents::testing {

struct RecordedDocument {
  std::uint64_t offset = 0;
  DocumentKind startKind = DocumentKind::kZip;
  std::vector<std::string> lines;
  std::uint64_t lineBytes = 0;
  std::optional<DocumentSummary> summary;
};

inline bool IsCleanLine(std::string_view line) {
  if (line.empty() || line.size() > 64 * 1024) return false;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<std::uint8_t>(line[at]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > line.size()) return false;
    if (lead < 0x20 && lead != '\t') return false;
    if (lead == 0x7F) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<std::uint8_t>(line[at + i]) & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

class RecordingSink : public DocumentSink {
 public:
  // Lines are counted, not kept (for outputs of many MiB).
  bool keepLines = true;
  std::uint64_t fedEnd = 0;  // set by the feeding helper: no claim may reach past it

  DocumentId DocumentStarted(std::uint64_t offset, DocumentKind kind) override {
    const DocumentId id = nextId_++;
    documents[id] = RecordedDocument{offset, kind, {}, 0, std::nullopt};
    order.push_back(id);
    return id;
  }
  void DocumentLine(DocumentId id, std::string_view line) override {
    ASSERT_TRUE(documents.count(id));
    EXPECT_FALSE(documents[id].summary) << "a line after the document ended";
    EXPECT_TRUE(IsCleanLine(line)) << "not a clean line: " << std::string(line.substr(0, 80));
    documents[id].lineBytes += line.size();
    if (keepLines) documents[id].lines.emplace_back(line);
  }
  void DocumentEnded(DocumentId id, const DocumentSummary &summary) override {
    ASSERT_TRUE(documents.count(id));
    EXPECT_FALSE(documents[id].summary) << "ended twice";
    documents[id].summary = summary;
  }
  void Claimed(std::uint64_t from, std::uint64_t to) override {
    EXPECT_LT(from, to);
    EXPECT_LE(to, fedEnd) << "a claim of bytes not yet fed";
    claims.emplace_back(from, to);
  }

  // The documents in the order they started.
  std::vector<RecordedDocument> Documents() const {
    std::vector<RecordedDocument> list;
    for (DocumentId id : order) list.push_back(documents.at(id));
    return list;
  }

  std::map<DocumentId, RecordedDocument> documents;
  std::vector<DocumentId> order;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> claims;

 private:
  DocumentId nextId_ = 1;
};

// Feeds `bytes` from disk offset `base` in pieces of `piece` bytes (0: whole), then finishes.
inline void FeedInPieces(DocumentScanner &scanner, RecordingSink &sink, std::string_view bytes, std::size_t piece,
                         std::uint64_t base = 0, bool finish = true) {
  const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
  if (piece == 0) piece = bytes.size();
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::size_t size = std::min(piece, bytes.size() - at);
    sink.fedEnd = base + at + size;
    scanner.Feed(base + at, std::span(data + at, size));
  }
  if (finish) scanner.Finish();
}

}  // namespace orlamo::documents::testing
