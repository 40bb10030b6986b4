/*
 * Holds one run's output in pending_ until the keep counters' head is full or the run ends, then
 * either drops it or announces it to the sink with the encoding seen so far. Once a run is kept,
 * its output goes out in pieces of about kSinkPiece bytes. End adds a closing line feed where one
 * is missing, flushes the rest and sends the summary with the final encoding. An 8-bit run's
 * encoding is refined from the high bytes it noted: any non-UTF-8 byte makes it cp1252, otherwise
 * any UTF-8 byte makes it utf8.
 */
#include "dravik/recovery/thorough/run_assembler.h"

#include <algorithm>

namespace orlamo::thorough {
namespace {

constexpr std::uint32_t kPreviewCharacters = 60;
// Output handed to the sink in pieces of about this size.
constexpr std::size_t kSinkPiece = 64 * 1024;

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view EncodingName(RunEncoding encoding) {
  switch (encoding) {
    case RunEncoding::kAscii: return "ascii";
    case RunEncoding::kUtf8: return "utf8";
    case RunEncoding::kCp1252: return "cp1252";
    case RunEncoding::kUtf16Le: return "utf16le";
    case RunEncoding::kUtf16Be: return "utf16be";
  }
  // Reached only for a value outside the listed enumerators, which falls back to the first name.
  return "ascii";
}

void RunAssembler::Begin(std::uint64_t offset, RunEncoding encoding) {
  state_ = State::kUndecided;
  counters_ = KeepCounters();
  summary_ = RunSummary();
  summary_.offset = offset;
  summary_.encoding = encoding;
  seedRow_ = false;
  sawUtf8_ = false;
  sawOther8_ = false;
  previewCharacters_ = 0;
  endsWithLineFeed_ = false;
  pending_.clear();
}

void RunAssembler::NoteHighByte(bool utf8) {
  if (utf8) {
    sawUtf8_ = true;
  } else {
    sawOther8_ = true;
  }
}

RunEncoding RunAssembler::FinalEncoding() const {
  const RunEncoding e = summary_.encoding;
  if (e == RunEncoding::kUtf16Le || e == RunEncoding::kUtf16Be) return e;
  // A single non-UTF-8 high byte outweighs any number of UTF-8 ones, while 16-bit runs keep the
  // byte order they began with.
  if (sawOther8_) return RunEncoding::kCp1252;
  return sawUtf8_ ? RunEncoding::kUtf8 : RunEncoding::kAscii;
}

void RunAssembler::Add(std::uint32_t symbol, CharacterTraits traits, std::string_view out, std::string_view shown) {
  if (state_ == State::kDropped || state_ == State::kClosed) return;
  // The counters see only the head: characters after it no longer change the verdict.
  if (!counters_.HeadFull()) counters_.Add(symbol, traits);
  pending_.append(out);
  summary_.bytesOut += out.size();
  // An empty piece leaves the flag as the last non-empty piece set it.
  if (!out.empty()) endsWithLineFeed_ = out.back() == '\n';
  for (char c : out)
    if (c == '\n') ++summary_.lines;
  // A full preview takes nothing more but the tail of a character it began.
  const bool previewFull = previewCharacters_ >= kPreviewCharacters && (shown.empty() || !IsUtf8Continuation(shown[0]));
  if (!previewFull) AddToPreview(shown);
  AfterAdding();
}

void RunAssembler::AddPlain(const std::uint8_t *bytes, std::size_t length) {
  if (state_ == State::kDropped || state_ == State::kClosed || length == 0) return;
  counters_.AddPlain(bytes, length);
  pending_.append(reinterpret_cast<const char *>(bytes), length);
  summary_.bytesOut += length;
  // The flag is cleared without looking at the bytes, so End adds a line feed after a plain
  // stretch that ends the run.
  endsWithLineFeed_ = false;
  // Every plain byte is a whole character of the preview.
  if (previewCharacters_ < kPreviewCharacters) {
    // With 55 characters already shown and a 10-byte stretch, 5 bytes go into the preview and the
    // count reaches 60.
    const std::size_t shown = std::min<std::size_t>(length, kPreviewCharacters - previewCharacters_);
    for (std::size_t k = 0; k < shown; ++k) summary_.preview += bytes[k] == '\t' ? ' ' : static_cast<char>(bytes[k]);
    previewCharacters_ += static_cast<std::uint32_t>(shown);
  }
  // The verdict falls on the head's last character; bytes after it in the
  // stretch change nothing of it, and a dropped run's output is discarded.
  AfterAdding();
}

void RunAssembler::AfterAdding() {
  // Decide runs at most once per run, because it moves the state out of kUndecided.
  if (state_ == State::kUndecided && counters_.HeadFull()) Decide();
  // Undecided and dropped runs never flush. A kept run hands over once pending_ reaches 64 KiB, so
  // a piece can exceed that by one call's bytes.
  if (state_ == State::kKept && pending_.size() >= kSinkPiece) FlushPending();
}

void RunAssembler::AddToPreview(std::string_view shown) {
  for (char c : shown) {
    // Only the first byte of a character is counted and can stop the loop, so the continuation
    // bytes of the last counted character still go in.
    if (!IsUtf8Continuation(c)) {
      if (previewCharacters_ >= kPreviewCharacters) break;
      ++previewCharacters_;
    }
    summary_.preview += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
  }
}

void RunAssembler::Decide() {
  const bool wide = summary_.encoding == RunEncoding::kUtf16Le || summary_.encoding == RunEncoding::kUtf16Be;
  // 16-bit and 8-bit runs are judged by different tests, and the 8-bit test also takes whether a
  // seed row was noted.
  const bool keep = wide ? counters_.KeepsText16() : counters_.KeepsText8(seedRow_);
  if (!keep) {
    state_ = State::kDropped;
    // Dropping discards everything buffered, and later Add, AddPlain and End calls send nothing
    // for this run.
    pending_.clear();
    return;
  }
  state_ = State::kKept;
  // The sink learns the encoding seen up to the head; high bytes after it may still change what
  // the summary reports at End.
  sink_.RunStarted(summary_.offset, FinalEncoding());
}

void RunAssembler::FlushPending() {
  if (pending_.empty()) return;
  sink_.RunBytes(pending_);
  pending_.clear();
}

void RunAssembler::End(std::uint64_t end) {
  // A second End returns at once.
  if (state_ == State::kClosed) return;
  // A run that ends before its head is full is judged on what it has.
  if (state_ == State::kUndecided) Decide();
  if (state_ == State::kKept) {
    // Every kept run's output ends with a line feed, and one that is added is counted in bytesOut
    // and lines.
    if (!endsWithLineFeed_) {
      pending_.push_back('\n');
      summary_.bytesOut += 1;
      summary_.lines += 1;
    }
    FlushPending();
    summary_.end = end;
    summary_.encoding = FinalEncoding();
    sink_.RunEnded(summary_);
  }
  state_ = State::kClosed;
}

}  // namespace orlamo::thorough
