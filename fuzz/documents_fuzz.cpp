// Every document reader over arbitrary bytes, fed in pieces of a size the
// input chooses, with a hole where it chooses: whatever the bytes claim,
// lines stay clean UTF-8 of bounded length, no claim reaches past what was
// fed, and every document that started ends once.

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string_view>

#include "dravik/recovery/documents/document_scanners.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace orlamo::documents;

bool CleanUtf8(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b < 0x20 && b != '\t') return false;
    if (b == 0x7F) return false;
    const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > line.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

class CheckingSink final : public DocumentSink {
 public:
  DocumentId DocumentStarted(std::uint64_t offset, DocumentKind) override {
    FUZZ_CHECK(offset < fed);
    open.insert(next);
    return next++;
  }
  void DocumentLine(DocumentId id, std::string_view line) override {
    FUZZ_CHECK(open.count(id) == 1);
    FUZZ_CHECK(!line.empty() && line.size() <= (std::size_t{64} << 10));
    FUZZ_CHECK(CleanUtf8(line));
  }
  void DocumentEnded(DocumentId id, const DocumentSummary &summary) override {
    FUZZ_CHECK(open.erase(id) == 1);
    FUZZ_CHECK(summary.offset <= summary.end);
  }
  void Claimed(std::uint64_t from, std::uint64_t to) override { FUZZ_CHECK(from <= to && to <= fed); }

  std::uint64_t fed = 0;
  std::set<DocumentId> open;
  DocumentId next = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + std::size_t{data[0]} * 37;
  // An odd second byte leaves a hole of one sector in the middle.
  const bool hole = (data[1] & 1) != 0;
  const std::span<const std::uint8_t> bytes(data + 2, size - 2);
  CheckingSink sink;
  DocumentScanners scanners(sink);
  const std::size_t holeAt = bytes.size() / 2;
  std::uint64_t offset = 4096;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t length = std::min(piece, bytes.size() - at);
    if (hole && at < holeAt) length = std::min(length, holeAt - at);
    if (hole && at == holeAt) offset += 512;
    sink.fed = offset + length;
    scanners.Feed(offset, bytes.subspan(at, length));
    offset += length;
    at += length;
  }
  scanners.Finish();
  FUZZ_CHECK(sink.open.empty());
  return 0;
}
