/*
 * Splits the bytes of a plain text part into lines at LF, across Feed calls. Each line goes to the
 * sink through the UTF-8 or Latin-1 line cleaner that the encoding picks.
 */
#include "dravik/recovery/documents/plain_part_text.h"

#include <string>

#include "dravik/recovery/documents/line_cleaner.h"

namespace orlamo::documents {
namespace {

class PlainPartText final : public PartText {
 public:
  PlainPartText(LineSink &lines, TextEncoding encoding) : lines_(lines), encoding_(encoding) {}

  void Feed(std::string_view bytes) override {
    while (!bytes.empty()) {
      const std::size_t newline = bytes.find('\n');
      const std::string_view piece = bytes.substr(0, newline);
      Append(piece);
      // No newline: the piece stays in line_ until a later Feed or Finish completes it.
      if (newline == std::string_view::npos) return;
      Flush();
      bytes.remove_prefix(newline + 1);
    }
  }

  // Drops a partly gathered line, so bytes after a gap do not join it.
  void Resume() override { line_.clear(); }

  void Finish() override { Flush(); }

 private:
  void Append(std::string_view piece) {
    line_ += piece;
    // A line that reaches kMaxLineBytes is emitted in part. In UTF-8 the cut is placed by
    // Utf8CutPoint, otherwise at the limit itself. Only one piece is cut per call.
    if (line_.size() < kMaxLineBytes) return;
    const std::size_t cut = encoding_ == TextEncoding::kUtf8 ? Utf8CutPoint(line_, kMaxLineBytes) : kMaxLineBytes;
    Emit(std::string_view(line_).substr(0, cut));
    line_.erase(0, cut);
  }

  void Flush() {
    Emit(line_);
    line_.clear();
  }

  void Emit(std::string_view line) {
    if (encoding_ == TextEncoding::kUtf8) {
      EmitCleanLine(line, lines_);
    } else {
      EmitCleanLatin1Line(line, lines_);
    }
  }

  LineSink &lines_;
  TextEncoding encoding_;
  std::string line_;
};

}  // namespace

std::unique_ptr<PartText> MakePlainPartText(LineSink &lines, TextEncoding encoding) {
  return std::make_unique<PlainPartText>(lines, encoding);
}

}  // namespace orlamo::documents
