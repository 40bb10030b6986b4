/*
 * Gathers each started document's lines in `open_` under the id DocumentStarted hands out, until
 * DocumentEnded removes the entry. At that point the text, line count, state and a short preview
 * go to the writer as one document. A document that gave no lines is dropped without being
 * written. A document that ran past kMostTextBytes is written as partial.
 */
#include "dravik/recovery/thorough/document_collector.h"

namespace orlamo::thorough {
namespace {

constexpr std::size_t kPreviewBytes = 60;

// The first characters of the text, its line ends as spaces, never half
// a UTF-8 character.
std::string Preview(const std::string &text) {
  std::size_t end = std::min(text.size(), kPreviewBytes);
  while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  std::string preview = text.substr(0, end);
  for (char &c : preview)
    if (c == '\n' || c == '\t') c = ' ';
  return preview;
}

std::string StateText(const documents::DocumentSummary &summary, bool cut) {
  // A cut document is reported as partial, whatever state the reader gave.
  const documents::DocumentState state = cut ? documents::DocumentState::kPartial : summary.state;
  std::string text(documents::StateName(state));
  // Text in a font whose codes could not be mapped was left out.
  if (summary.glyphsUnmapped) text += "-unmapped";
  return text;
}

}  // namespace

documents::DocumentId DocumentCollector::DocumentStarted(std::uint64_t, documents::DocumentKind) {
  const documents::DocumentId id = next_++;
  // operator[] creates an empty entry for the new id.
  open_[id];
  return id;
}

void DocumentCollector::DocumentLine(documents::DocumentId id, std::string_view line) {
  const auto found = open_.find(id);
  // Lines for an id that was never started, or has already ended, are ignored.
  if (found == open_.end()) return;
  Open &document = found->second;
  // The +1 counts the '\n' appended below. A line that does not fit is dropped, but a later
  // shorter line that still fits is appended.
  if (document.text.size() + line.size() + 1 > kMostTextBytes) {
    document.cut = true;
    return;
  }
  document.text.append(line);
  document.text += '\n';
  ++document.lines;
}

void DocumentCollector::DocumentEnded(documents::DocumentId id, const documents::DocumentSummary &summary) {
  const auto found = open_.find(id);
  if (found == open_.end()) return;
  // Moved out and erased first, so the id is closed even when nothing is written.
  Open document = std::move(found->second);
  open_.erase(found);
  if (document.lines == 0) return;
  RunWriter::DocumentText written;
  written.offset = summary.offset;
  written.end = summary.end;
  written.kind = std::string(documents::KindName(summary.kind));
  written.state = StateText(summary, document.cut);
  written.lines = document.lines;
  // The preview is taken before the text is moved into `written`.
  written.preview = Preview(document.text);
  written.text = std::move(document.text);
  writer_.WriteDocument(written);
}

}  // namespace orlamo::thorough
