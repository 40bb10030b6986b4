/*
 * Finds mail messages at line starts or sector boundaries and turns each one into lines: its shown
 * headers, then the decoded text of its plain and HTML parts. StreamScanner drives it:
 * NextCandidate and MatchAt pick a start, Open begins a document, Consume splits the bytes into
 * lines of at most kMaxLine, and Close or a stretch that BinaryStretch calls bad ends it. Each
 * line goes to either the header phase or the body phase. A Content-Type header chooses how the
 * body is handled, multipart boundaries push and pop parts_, and an mbox From line ends one
 * message and starts the next.
 */
#include "dravik/recovery/documents/email_scanner.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/recovery/documents/binary_stretch.h"
#include "dravik/recovery/documents/byte_decoder.h"
#include "dravik/recovery/documents/code_pages.h"
#include "dravik/recovery/documents/html_text.h"
#include "dravik/recovery/documents/markup_line.h"
#include "dravik/recovery/documents/mime_header.h"
#include "dravik/recovery/documents/stream_scanner.h"
#include "dravik/recovery/documents/transfer_decoder.h"

namespace orlamo::documents {
namespace {

constexpr std::size_t kLookahead = 4096;  // the header lines that tell a message must fit in this
// Besides line starts, each 512-byte boundary of the disk is tried as a start, for a message that
// begins a sector.
constexpr std::size_t kSector = 512;
// A longer line is passed on in pieces of this many bytes; a header keeps only its first piece.
constexpr std::size_t kMaxLine = 64 * 1024;
// Headers past this count in one block are still counted, but they are not used.
constexpr std::size_t kMaxHeaders = 1000;
// A multipart nested deeper than this is not opened, so its whole body is skipped.
constexpr std::size_t kMaxNesting = 8;
// The number of telling headers MatchHeaders needs before it takes a message.
constexpr std::size_t kHeadersToTell = 3;

// The initials of these names, together with the F of an mbox line, are the letters MatchAt
// accepts as a first byte.
constexpr std::string_view kTellingHeaders[] = {"return-path", "received",   "from",         "to",          "subject",
                                                "date",        "message-id", "mime-version", "content-type"};
// Shown in this spelling, whatever the case in the message; they come out in the order the message
// gives them.
constexpr std::string_view kShownHeaders[] = {"From", "To", "Cc", "Date", "Subject"};
constexpr std::string_view kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Only text is folded, so lower must already be lower case.
bool EqualsLower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != lower[i]) return false;
  }
  return true;
}

// The name of a header line "Name: value", or empty when it is not one.
std::string_view HeaderName(std::string_view line) {
  // The colon must come within 76 bytes, and every byte before it must be visible ASCII. Example:
  // "Subject: hi" gives "Subject", while "Dear Sir: hi" gives empty because of its space.
  const std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > 76) return {};
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = line[i];
    if (c <= ' ' || c >= 0x7F) return {};
  }
  return line.substr(0, colon);
}

bool Telling(std::string_view name) {
  return std::any_of(std::begin(kTellingHeaders), std::end(kTellingHeaders),
                     [&](std::string_view known) { return EqualsLower(name, known); });
}

// "From sender date" as mbox writes it between messages: "From " alone is
// too common a way to start a line of prose.
enum class MboxLine { kNo, kYes, kShort };

// Example: "From sender Tue Jan ..." gives kYes. "Fro" is a prefix of "From " that may still grow,
// so it gives kShort. A sender of more than 512 bytes, or a line break right after it, gives kNo.
MboxLine ReadMboxLine(std::string_view text) {
  const std::string_view head = text.substr(0, 5);
  if (head != std::string_view("From ").substr(0, head.size())) return MboxLine::kNo;
  if (head.size() < 5) return MboxLine::kShort;
  std::size_t at = 5;
  const std::size_t senderEnd = text.find_first_of(" \t\r\n", at);
  // There is no end of the sender yet: kShort while more bytes could still finish it, kNo once 512
  // have come without one.
  if (senderEnd == std::string_view::npos) return text.size() - at > 512 ? MboxLine::kNo : MboxLine::kShort;
  if (senderEnd == at || senderEnd - at > 512 || text[senderEnd] == '\r' || text[senderEnd] == '\n') {
    return MboxLine::kNo;
  }
  at = text.find_first_not_of(" \t", senderEnd);
  if (at == std::string_view::npos || text.size() - at < 4) return MboxLine::kShort;
  const std::string_view day = text.substr(at, 3);
  const bool weekday = std::find(std::begin(kWeekdays), std::end(kWeekdays), day) != std::end(kWeekdays);
  return weekday && text[at + 3] == ' ' ? MboxLine::kYes : MboxLine::kNo;
}

// What a body part yields: text through ByteDecoder, text through HtmlText, or nothing.
enum class Content { kPlain, kHtml, kSkip };

// One open multipart, outermost first in parts_. boundaryCut comes from the header parse and lets
// a boundary line match on the prefix that was kept. alternative and plainSeen let an HTML
// alternative be skipped once its plain text has been read.
struct Multipart {
  std::string boundary;
  bool boundaryCut = false;
  bool alternative = false;
  bool plainSeen = false;
};

// Keeps one message open at a time. Header blocks, the multipart stack and the body decoders are
// all reset per message or per part, so calls must follow the order Open, Consume, then Close.
class EmailScanner final : public StreamScanner {
 public:
  // A message's bytes are not claimed: its text parts are text of their
  // own, and where a cut message seems to go on into the file after it,
  // that file's text must still be kept.
  explicit EmailScanner(DocumentSink &sink)
      : StreamScanner(sink, kLookahead, false), lines_(sink), line_(lines_) {}

 protected:
  // A start is either just after a '\n' or at the next sector boundary, whichever comes first.
  // Searching from from - 1 lets a '\n' just before from make from itself a start. Example: if
  // offset + from is 1000, toSector is 24; with no '\n' in those 24 bytes, the result is from +
  // 24.
  std::size_t NextCandidate(std::span<const std::uint8_t> bytes, std::size_t from, std::uint64_t offset,
                            int before) const override {
    if (from >= bytes.size()) return bytes.size();
    if (from == 0 && before == '\n') return 0;
    const std::size_t toSector = (kSector - (offset + from) % kSector) % kSector;
    const std::size_t aligned = std::min(from + toSector, bytes.size());
    const std::size_t searchFrom = from == 0 ? 0 : from - 1;
    const void *hit = std::memchr(bytes.data() + searchFrom, '\n', aligned - std::min(aligned, searchFrom));
    if (hit) return static_cast<const std::uint8_t *>(hit) - bytes.data() + 1;
    return aligned;
  }

  // An mbox line decides on its own; otherwise the text must pass MatchHeaders. Any doubt that
  // more bytes could settle gives kNeedMore, up to kLookahead bytes, after which it gives kNo.
  Match MatchAt(std::span<const std::uint8_t> bytes) const override {
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), std::min(bytes.size(), kLookahead));
    if (text.empty()) return Match::kNeedMore;
    // Clearing bit 0x20 upper-cases an ASCII letter, so "from" and "From" both pass the initial
    // test.
    const char first = text[0] & ~0x20;
    if (first != 'R' && first != 'F' && first != 'T' && first != 'S' && first != 'D' && first != 'M' && first != 'C') {
      return Match::kNo;
    }
    switch (ReadMboxLine(text)) {
      case MboxLine::kYes:
        return Match::kYes;
      case MboxLine::kShort:
        return text.size() >= kLookahead ? Match::kNo : Match::kNeedMore;
      case MboxLine::kNo:
        break;
    }
    return MatchHeaders(text);
  }

  // Starts the message with headers shown and every per-message state reset; stretch_ restarts so
  // control bytes seen before this message do not count against it.
  void Open(std::uint64_t offset) override {
    id_ = Sink().DocumentStarted(offset, DocumentKind::kEml);
    lines_.SetDocument(id_);
    start_ = offset;
    lineStart_ = offset;
    lineBuffer_.clear();
    lineCut_ = false;
    firstLine_ = true;
    parts_.clear();
    StartHeaders(true);
    stretch_.Reset();
  }

  // Splits the bytes into lines. Each '\n' ends a whole line, and a line reaching kMaxLine is
  // passed on as a cut piece. A bad stretch of bytes ends the message at the stretch's clean end.
  Step Consume(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint64_t at = offset + i;
      const std::uint8_t byte = bytes[i];
      // While BinaryStretch is calm, the buffer size is remembered, so that on a bad stretch the
      // control bytes already buffered can be cut off.
      if (stretch_.Calm()) cleanBufferSize_ = lineBuffer_.size();
      if (stretch_.Bad(at, byte)) {
        lineBuffer_.resize(std::min(lineBuffer_.size(), cleanBufferSize_));
        const std::uint64_t end = stretch_.CleanEnd();
        if (!lineBuffer_.empty()) Line(false);
        // Complete only if no multipart is left open; a bad stretch inside a multipart leaves the
        // message partial.
        End(end, Finished() ? DocumentState::kComplete : DocumentState::kPartial);
        return {i + 1, true, end};
      }
      if (byte == '\n') {
        // A CRLF line end loses its CR along with the LF.
        if (!lineBuffer_.empty() && lineBuffer_.back() == '\r') lineBuffer_.pop_back();
        Line(true);
        lineStart_ = at + 1;
        continue;
      }
      // The cut piece goes out before this byte, so the rest of the line starts a new piece with
      // lineCut_ set.
      if (lineBuffer_.size() == kMaxLine) Line(false);
      lineBuffer_.push_back(static_cast<char>(byte));
    }
    return {bytes.size(), false, 0};
  }

  // A message counts as complete only when the disk has ended and no multipart is left open; any
  // other break makes it partial.
  void Close(std::uint64_t end, Break why) override {
    if (!lineBuffer_.empty()) Line(false);
    End(end, why == Break::kFinish && Finished() ? DocumentState::kComplete : DocumentState::kPartial);
  }

 private:
  enum class Phase { kHeaders, kBody };

  // At least three of the headers every message has, in a row (other
  // header lines and folded continuations may come between).
  static Match MatchHeaders(std::string_view text) {
    // More bytes could still reach a third telling header, so a shortfall is undecided until
    // kLookahead bytes are in view. Example: "Received: ...", then a "\tby ..." continuation, then
    // "From: a", then "To: b" counts three and gives kYes.
    const Match unsure = text.size() >= kLookahead ? Match::kNo : Match::kNeedMore;
    std::size_t told = 0;
    std::size_t at = 0;
    for (bool first = true;; first = false) {
      if (at >= text.size()) return unsure;
      const std::string_view rest = text.substr(at);
      // Continuation lines starting with a blank are skipped, except on the first line, which must
      // itself be a header.
      if (first || (rest[0] != ' ' && rest[0] != '\t')) {
        const std::size_t colon = rest.find(':');
        // A line with no colon that is no longer than 76 bytes may have been cut off short, so
        // this is undecided rather than kNo.
        if (colon == std::string_view::npos && rest.size() <= 76) return unsure;
        const std::string_view name = HeaderName(rest.substr(0, std::min(rest.find('\n'), rest.size())));
        if (name.empty()) return Match::kNo;
        const bool telling = Telling(name);
        if (first && !telling) return Match::kNo;
        // Untelling headers between telling ones are allowed and do not count.
        if (telling && ++told >= kHeadersToTell) return Match::kYes;
      }
      const std::size_t end = rest.find('\n');
      if (end == std::string_view::npos) return unsure;
      at += end + 1;
    }
  }

  // True when no multipart is left open, which is the test for a whole message.
  bool Finished() const { return parts_.empty(); }

  // A whole line (`complete`) or a piece of one cut at the cap.
  void Line(bool complete) {
    const std::string_view line(lineBuffer_);
    const bool lineStart = !lineCut_;
    lineCut_ = !complete;
    // Only a whole line at a true line start, and not the message's own first line, can be the
    // From line of the next message.
    if (complete && lineStart && !firstLine_ && ReadMboxLine(line) == MboxLine::kYes) {
      NextMessage();
    }
    firstLine_ = false;
    if (phase_ == Phase::kHeaders) {
      HeaderLine(line, complete, lineStart);
    } else {
      BodyLine(line, complete, lineStart);
    }
    lineBuffer_.clear();
    cleanBufferSize_ = 0;
  }

  // An mbox "From " line: the message ends before it and the next begins.
  void NextMessage() {
    // The From line belongs to the new message; lineStart_ is both the end of one and the start of
    // the other. In the new header phase it is skipped.
    End(lineStart_, Finished() ? DocumentState::kComplete : DocumentState::kPartial);
    id_ = Sink().DocumentStarted(lineStart_, DocumentKind::kEml);
    lines_.SetDocument(id_);
    start_ = lineStart_;
    parts_.clear();
    StartHeaders(true);
  }

  // shown is false for the headers of a part inside a multipart and true for a whole or enclosed
  // message; the type and encoding go back to their defaults for the new block.
  void StartHeaders(bool shown) {
    phase_ = Phase::kHeaders;
    showHeaders_ = shown;
    header_.clear();
    headerCount_ = 0;
    type_ = ContentType{};
    encoding_ = TransferEncoding::kIdentity;
  }

  void HeaderLine(std::string_view line, bool complete, bool lineStart) {
    if (!lineStart) {  // a cut header is kept to the cap
      return;
    }
    // A blank whole line ends the header block and starts the body.
    if (line.empty() && complete) {
      EndHeader();
      StartBody();
      return;
    }
    // A folded continuation joins the header being gathered, up to kMaxLine bytes in all.
    if ((line[0] == ' ' || line[0] == '\t') && !header_.empty()) {
      const std::size_t room = kMaxLine - std::min(kMaxLine, header_.size());
      header_.append(line.substr(0, room));
      return;
    }
    // A new header name ends the header before it, which is only used now that it is whole.
    if (!HeaderName(line).empty()) {
      EndHeader();
      header_.assign(line);
      return;
    }
    // An mbox From line among the headers, such as the message's own first line, is passed over.
    if (ReadMboxLine(line) == MboxLine::kYes) return;
    // Not a header: the block ended without its blank line.
    EndHeader();
    StartBody();
    BodyLine(line, complete, lineStart);
  }

  void EndHeader() {
    if (header_.empty()) return;
    const std::string_view name = HeaderName(header_);
    // The value starts after the colon, with its leading blanks removed.
    std::string_view value = std::string_view(header_).substr(name.size() + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    if (++headerCount_ <= kMaxHeaders) UseHeader(name, value);
    header_.clear();
  }

  void UseHeader(std::string_view name, std::string_view value) {
    if (EqualsLower(name, "content-type")) {
      // These two are applied at every level, shown or not, as they decide how the body that
      // follows is read.
      type_ = ParseContentType(value);
    } else if (EqualsLower(name, "content-transfer-encoding")) {
      encoding_ = ParseTransferEncoding(value);
    } else if (showHeaders_) {
      for (std::string_view shown : kShownHeaders) {
        // The compare is case-insensitive for letters; the line uses the spelling from
        // kShownHeaders. Example: "SUBJECT: hi" comes out as "Subject: hi", with its value decoded
        // by DecodeHeaderValue.
        if (name.size() != shown.size() || !std::equal(name.begin(), name.end(), shown.begin(),
                                                       [](char a, char b) { return (a | 0x20) == (b | 0x20); })) {
          continue;
        }
        line_.AddUtf8(shown);
        line_.AddUtf8(": ");
        line_.AddUtf8(DecodeHeaderValue(value));
        line_.End();
      }
    }
  }

  // Picks the body's handling from the header block just ended. Any type not handled below, such
  // as an image or an attachment, stays skipped.
  void StartBody() {
    phase_ = Phase::kBody;
    decoder_ = TransferDecoder(encoding_);
    const std::string &type = type_.type;
    const std::optional<CodePage> page = CodePageFromLabel(type_.charset);
    content_ = Content::kSkip;
    // A multipart's own body, up to its first boundary, is skipped. It is pushed only when it has
    // a boundary and the nesting is below kMaxNesting.
    if (type.starts_with("multipart/")) {
      if (!type_.boundary.empty() && parts_.size() < kMaxNesting) {
        parts_.push_back(Multipart{type_.boundary, type_.boundaryCut, type == "multipart/alternative", false});
      }
    } else if (type == "message/rfc822") {
      // An enclosed message's headers come next and are shown, just like a top-level message's.
      StartHeaders(true);
    } else if (type.empty() || type == "text/plain" || (type.starts_with("text/") && type != "text/html")) {
      content_ = Content::kPlain;
      text_ = ByteDecoder(page.value_or(CodePage::kUtf8));
      flowed_ = type_.flowed;
      deleteSpace_ = type_.deleteSpace;
      if (!parts_.empty() && parts_.back().alternative) parts_.back().plainSeen = true;
    } else if (type == "text/html" && !(!parts_.empty() && parts_.back().alternative && parts_.back().plainSeen)) {
      content_ = Content::kHtml;
      html_.emplace(lines_, page);
    }
  }

  // Which open multipart `line` is a boundary of, innermost first; sets
  // `closing` for the last boundary of its multipart.
  std::optional<std::size_t> BoundaryLevel(std::string_view line, bool &closing) const {
    // The two dashes are required; the boundary value must follow them at once.
    if (!line.starts_with("--")) return std::nullopt;
    for (std::size_t level = parts_.size(); level-- > 0;) {
      const Multipart &part = parts_[level];
      // Searching innermost first lets an inner boundary win when one boundary is a prefix of
      // another.
      if (line.substr(2, part.boundary.size()) != part.boundary) continue;
      std::string_view rest = line.substr(2 + part.boundary.size());
      rest = rest.substr(0, rest.find_last_not_of(" \t") + 1);
      // After trailing blanks, nothing means a part boundary and "--" means a closing boundary.
      // With boundaryCut, any tail is accepted, and a tail ending in "--" closes.
      closing = rest == "--" || (part.boundaryCut && rest.ends_with("--"));
      if (closing || rest.empty() || part.boundaryCut) return level;
    }
    return std::nullopt;
  }

  void BodyLine(std::string_view line, bool complete, bool lineStart) {
    bool closing = false;
    if (lineStart && !parts_.empty()) {
      if (std::optional<std::size_t> level = BoundaryLevel(line, closing)) {
        EndContent();
        // A boundary of an outer multipart also closes every multipart inside it.
        parts_.resize(*level + 1);
        if (closing) {
          parts_.pop_back();
          content_ = Content::kSkip;
        } else {
          StartHeaders(false);
        }
        return;
      }
    }
    // Skipped content includes a multipart's preamble and epilogue.
    if (content_ == Content::kSkip) return;
    decoded_.clear();
    decoder_.Line(line, complete, decoded_);
    // Format=flowed applies only to plain text; decoded_ holds one line after transfer decoding.
    if (content_ == Content::kPlain && flowed_) Unflow();
    char32_t chars[ByteDecoder::kMaxOut];
    for (char byte : decoded_) {
      if (content_ == Content::kHtml) {
        html_->Put(static_cast<std::uint8_t>(byte));
        continue;
      }
      // One byte can release up to kMaxOut characters, when it breaks a UTF-8 sequence that was
      // held back.
      const std::size_t count = text_.Put(static_cast<std::uint8_t>(byte), chars);
      for (std::size_t i = 0; i < count; ++i) PlainChar(chars[i]);
    }
  }

  // A flowed paragraph comes as lines that end in a space (but for the
  // signature mark "-- "); a leading space was added to stuff the line.
  void Unflow() {
    // Example: " >quoted \n" loses its stuffing space and its '\n', becoming ">quoted " (or
    // ">quoted" with DelSp), so the next line joins it.
    if (!decoded_.empty() && decoded_[0] == ' ') decoded_.erase(0, 1);
    if (decoded_.size() < 2 || decoded_.back() != '\n' || decoded_[decoded_.size() - 2] != ' ') return;
    if (decoded_ == "-- \n") return;
    decoded_.pop_back();
    if (deleteSpace_) decoded_.pop_back();
  }

  // The '\r' of a CRLF inside decoded text is dropped; '\n' ends the line.
  void PlainChar(char32_t c) {
    if (c == '\n') {
      line_.End();
    } else if (c != '\r') {
      line_.Add(c);
    }
  }

  // Bytes still held by ByteDecoder come out before the line ends, and HtmlText is finished and
  // dropped.
  void EndContent() {
    if (content_ == Content::kPlain) {
      char32_t chars[ByteDecoder::kMaxOut];
      const std::size_t count = text_.Flush(chars);
      for (std::size_t i = 0; i < count; ++i) PlainChar(chars[i]);
    } else if (content_ == Content::kHtml) {
      html_->Finish();
      html_.reset();
    }
    content_ = Content::kSkip;
    line_.End();
  }

  // A header still being gathered is used first, so a message cut inside its header block still
  // shows that header.
  void End(std::uint64_t end, DocumentState state) {
    if (phase_ == Phase::kHeaders) EndHeader();
    EndContent();
    DocumentSummary summary;
    summary.offset = start_;
    // The end is never placed before the start.
    summary.end = std::max(end, start_);
    summary.kind = DocumentKind::kEml;
    summary.state = state;
    Sink().DocumentEnded(id_, summary);
  }

  DocumentLines lines_;
  MarkupLine line_;
  DocumentId id_ = 0;
  std::uint64_t start_ = 0;
  std::uint64_t lineStart_ = 0;  // the offset of lineBuffer_'s line
  std::string lineBuffer_;
  bool lineCut_ = false;  // lineBuffer_ goes on a line cut at the cap
  // Keeps the message's own mbox From line from being taken as the start of a next message.
  bool firstLine_ = true;
  Phase phase_ = Phase::kHeaders;
  bool showHeaders_ = true;
  std::string header_;  // unfolded
  std::size_t headerCount_ = 0;
  ContentType type_;
  TransferEncoding encoding_ = TransferEncoding::kIdentity;
  // The open multiparts, outermost first; empty when the message is whole.
  std::vector<Multipart> parts_;
  Content content_ = Content::kSkip;
  TransferDecoder decoder_;
  ByteDecoder text_;
  bool flowed_ = false;
  bool deleteSpace_ = false;
  std::optional<HtmlText> html_;
  std::string decoded_;
  BinaryStretch stretch_;
  std::size_t cleanBufferSize_ = 0;  // lineBuffer_'s size before the stretch of control bytes under way
};

}  // namespace

// Gives each caller its own scanner over the given sink.
std::unique_ptr<DocumentScanner> MakeEmailScanner(DocumentSink &sink) { return std::make_unique<EmailScanner>(sink); }

}  // namespace orlamo::documents
