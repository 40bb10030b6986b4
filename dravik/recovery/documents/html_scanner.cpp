/*
 * Finds HTML pages by a "<!doctype html" or "<html" tag in any case and turns their text into
 * lines through HtmlText. The StreamScanner base passes each '<' that NextCandidate finds to
 * MatchAt, calls Open on a match, and feeds bytes to Consume until it reports an end. When the
 * input breaks first, the base calls Close instead. A page ends complete at its </html>, or
 * partial where a stretch of binary bytes starts or the input breaks.
 */
#include "dravik/recovery/documents/html_scanner.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "dravik/recovery/documents/binary_stretch.h"
#include "dravik/recovery/documents/html_text.h"
#include "dravik/recovery/documents/markup_line.h"
#include "dravik/recovery/documents/stream_scanner.h"

namespace orlamo::documents {
namespace {

constexpr std::string_view kDoctype = "<!doctype html";
constexpr std::string_view kHtml = "<html";

// Whether `bytes` start with `word` (lower case) in any case; kShort when
// they end before the word does.
enum class Prefix { kNo, kYes, kShort };

// `word` must be lower case, because only A to Z in `bytes` are folded.
Prefix StartsWith(std::span<const std::uint8_t> bytes, std::string_view word) {
  const std::size_t n = std::min(bytes.size(), word.size());
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t c = bytes[i];
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c != static_cast<std::uint8_t>(word[i])) return Prefix::kNo;
  }
  return n == word.size() ? Prefix::kYes : Prefix::kShort;
}

// What may follow the element's name: the tag goes on or ends.
bool EndsName(std::uint8_t c) { return c == ' ' || c == '>' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

class HtmlScanner final : public StreamScanner {
 public:
  // kDoctype.size() + 1, which is 15 bytes, covers the most that MatchAt reads: the longer word
  // and the byte after it.
  explicit HtmlScanner(DocumentSink &sink) : StreamScanner(sink, kDoctype.size() + 1), lines_(sink) {}

 protected:
  std::size_t NextCandidate(std::span<const std::uint8_t> bytes, std::size_t from, std::uint64_t, int) const override {
    if (from >= bytes.size()) return bytes.size();
    const void *hit = std::memchr(bytes.data() + from, '<', bytes.size() - from);
    return hit ? static_cast<const std::uint8_t *>(hit) - bytes.data() : bytes.size();
  }

  Match MatchAt(std::span<const std::uint8_t> bytes) const override {
    for (std::string_view word : {kDoctype, kHtml}) {
      const Prefix prefix = StartsWith(bytes, word);
      if (prefix == Prefix::kShort) return Match::kNeedMore;
      if (prefix == Prefix::kNo) continue;
      // The byte after the word must be seen before deciding, so "<htmlx" is not taken for a page
      // while "<html>" is.
      if (bytes.size() == word.size()) return Match::kNeedMore;
      if (EndsName(bytes[word.size()])) return Match::kYes;
    }
    return Match::kNo;
  }

  void Open(std::uint64_t offset) override {
    id_ = Sink().DocumentStarted(offset, DocumentKind::kHtml);
    lines_.SetDocument(id_);
    start_ = offset;
    html_.emplace(lines_);
    stretch_.Reset();
  }

  Step Consume(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint64_t at = offset + i;
      // While no binary stretch is under way, the line position is kept so that the bytes of a
      // stretch already written can be taken back.
      if (stretch_.Calm()) cleanLine_ = html_->Line().Here();
      if (stretch_.Bad(at, bytes[i])) {
        html_->Line().Rewind(cleanLine_);
        // The page ends partial where the stretch began, and the input up to the bad byte counts
        // as consumed.
        End(stretch_.CleanEnd(), DocumentState::kPartial);
        return {i + 1, true, stretch_.CleanEnd()};
      }
      html_->Put(bytes[i]);
      if (html_->Closed()) {
        // A complete page ends just after the '>' of its </html>.
        End(at + 1, DocumentState::kComplete);
        return {i + 1, true, at + 1};
      }
    }
    return {bytes.size(), false, 0};
  }

  void Close(std::uint64_t end, Break) override { End(end, DocumentState::kPartial); }

 private:
  void End(std::uint64_t end, DocumentState state) {
    html_->Finish();
    html_.reset();
    DocumentSummary summary;
    summary.offset = start_;
    summary.end = std::max(end, start_);
    // Keeps the end from falling before the start.
    summary.kind = DocumentKind::kHtml;
    summary.state = state;
    Sink().DocumentEnded(id_, summary);
  }

  DocumentLines lines_;
  std::optional<HtmlText> html_;
  DocumentId id_ = 0;
  std::uint64_t start_ = 0;
  BinaryStretch stretch_;
  MarkupLine::Mark cleanLine_;  // the line before the stretch of control bytes under way
};

}  // namespace

std::unique_ptr<DocumentScanner> MakeHtmlScanner(DocumentSink &sink) { return std::make_unique<HtmlScanner>(sink); }

}  // namespace orlamo::documents
