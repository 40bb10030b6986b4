/*
 * Implements the recording sink and helpers that the markup scanner tests share. The sink keeps
 * documents by start order, appends their lines, stores their summaries and merges touching
 * claims. Flags record a line after an end and a claim past the bytes fed so far. FeedInChunks
 * raises fedTo before each Feed, so a test that calls Feed itself must set fedTo.
 */
#include "dravik/recovery/documents/tests/markup_test_sink.h"

#include <algorithm>

namespace orlamo::documents {

DocumentId RecordingSink::DocumentStarted(std::uint64_t offset, DocumentKind kind) {
  documents.push_back(RecordedDocument{offset, kind, {}, false, {}});
  // The id is the document's index in documents, which the later calls use to find it.
  return documents.size() - 1;
}

void RecordingSink::DocumentLine(DocumentId id, std::string_view line) {
  // at() throws on an id never returned. A line after the end is still stored but is flagged.
  if (documents.at(id).ended) lineAfterEnd = true;
  documents.at(id).lines.emplace_back(line);
}

void RecordingSink::DocumentEnded(DocumentId id, const DocumentSummary &summary) {
  documents.at(id).ended = true;
  documents.at(id).summary = summary;
}

void RecordingSink::Claimed(std::uint64_t from, std::uint64_t to) {
  if (to > fedTo) claimedAheadOfFeed = true;
  // A claim that starts where the last one ended extends it, so (1,49) then (49,60) is kept as
  // (1,60).
  if (!claims.empty() && claims.back().second == from) {
    claims.back().second = to;
  } else {
    claims.emplace_back(from, to);
  }
}

void FeedInChunks(const ScannerFactory &make, RecordingSink &sink, std::string_view bytes, std::size_t chunk,
                  std::uint64_t offset) {
  auto scanner = make(sink);
  // Chunk 0 means one Feed of everything, and the max keeps step above zero. For example, 10 bytes
  // with chunk 4 are fed at offset+0, +4 and +8 as 4, 4 and 2 bytes.
  const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    const std::size_t n = std::min(step, bytes.size() - at);
    // This is set before Feed so that any claim made during the call is checked against the bytes
    // fed so far.
    sink.fedTo = offset + at + n;
    scanner->Feed(offset + at, {reinterpret_cast<const std::uint8_t *>(bytes.data()) + at, n});
  }
  scanner->Finish();
}

bool WellFormedLine(std::string_view line) {
  if (line.empty() || line.size() > 64 * 1024) return false;
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char c = line[i];
    if (c < 0x80) {
      if (c < 0x20 && c != '\t') return false;
      if (c == 0x7F) return false;
      ++i;
      continue;
    }
    // Lead bytes C2 to DF start 2-byte sequences, E0 to EF 3-byte ones, and F0 to F4 4-byte ones.
    // Any other byte at or above 0x80 fails here.
    const std::size_t need = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
    if (need == 0 || i + need > line.size()) return false;
    char32_t value = c & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < need; ++k) {
      const unsigned char next = line[i + k];
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // The least value for each length rejects overlong forms; for example, E0 80 80 decodes to 0,
    // which is below 0x800.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[need] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    // C1 controls fail even when well encoded; for example, C2 85 decodes to 0x85.
    if (value >= 0x80 && value <= 0x9F) return false;
    i += need;
  }
  return true;
}

std::string Text(const RecordingSink &sink) {
  std::string text;
  for (std::size_t d = 0; d < sink.documents.size(); ++d) {
    // Documents are separated by "\n--\n", so a document with no lines still adds a separator.
    if (d > 0) text += "\n--\n";
    for (std::size_t i = 0; i < sink.documents[d].lines.size(); ++i) {
      if (i > 0) text += '\n';
      text += sink.documents[d].lines[i];
    }
  }
  return text;
}

}  // namespace orlamo::documents
