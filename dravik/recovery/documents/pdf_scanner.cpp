/*
 * Finds PDF documents in disk bytes that arrive in chunks, split anywhere or with holes, giving
 * each document's objects and decoded streams to a PdfDocument and the byte ranges it owns to the
 * sink. Feed and Run hand the unused bytes to the step for the current state, which returns how
 * many it used or nullopt to wait for more; the leftover waits in pending_. Between looks for
 * object headers, %%EOF and new headers, Object gathers a body, and StreamStart and StreamData
 * feed a PdfStreamDecoder. A document reaches the sink only once Tell runs, and its claims only
 * move forward.
 */
#include "dravik/recovery/documents/pdf_scanner.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/recovery/documents/pdf_document.h"
#include "dravik/recovery/documents/pdf_stream_decoder.h"
#include "dravik/recovery/documents/pdf_value.h"

namespace orlamo::documents {
namespace {

constexpr std::string_view kHeader = "%PDF-";
constexpr std::string_view kEof = "%%EOF";
// Without an object for this long, the document's bytes have ended.
constexpr std::uint64_t kMaxSyntaxGap = 1 << 20;
// After %%EOF only an update appended right behind it belongs to the document.
constexpr std::uint64_t kMaxGapAfterEof = 64 * 1024;
constexpr std::size_t kMaxObjectBody = 1 << 20;
// Past a stream's length, or past where its deflate data ended, endstream
// must come within this.
constexpr std::uint64_t kMaxStreamOverrun = 1 << 20;
constexpr std::uint64_t kMaxUnboundedStream = kMaxStreamOutput;
// Bytes between two pieces of syntax claimed with them (white space, a
// comment); the table of cross references before %%EOF may be longer, 20
// bytes an object. Claiming more would take in what lies between the
// pieces of a cut or split document: another file's text, then lost.
constexpr std::uint64_t kMaxClaimedGap = 64;
constexpr std::uint64_t kMaxCrossReferenceGap = 64u << 10;
constexpr std::size_t kLookBehind = 32;
// Feeding after a short leftover: how much of the new chunk joins it.
constexpr std::size_t kJoinBytes = 4096;

// The first `needle` in `data` before `limit`, found by its byte at
// `anchor` (pick a rare one).
std::size_t Find(std::string_view data, std::string_view needle, std::size_t anchor, std::size_t limit) {
  // Only a needle wholly inside the first limit bytes counts: end stops the search for the anchor
  // byte where a match would run past limit, and from starts at anchor so a match never begins
  // before data.
  limit = std::min(limit, data.size());
  if (limit < needle.size()) return std::string_view::npos;
  const char *begin = data.data();
  const char *from = begin + anchor;
  const char *end = begin + limit - (needle.size() - anchor - 1);
  while (from < end) {
    const void *hit = std::memchr(from, needle[anchor], static_cast<std::size_t>(end - from));
    if (hit == nullptr) return std::string_view::npos;
    const char *at = static_cast<const char *>(hit) - anchor;
    if (std::memcmp(at, needle.data(), needle.size()) == 0) return static_cast<std::size_t>(at - begin);
    from = static_cast<const char *>(hit) + 1;
  }
  return std::string_view::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct ObjectHeader {
  std::uint32_t number = 0;
  std::size_t length = 0;  // bytes of `N G ` before `obj`
};

// `N G ` at the end of `before`, as an object's header has it.
std::optional<ObjectHeader> ParseHeader(std::string_view before) {
  // Reads backward: space, at most 5 generation digits, space, at most 10 number digits, then a
  // space, a delimiter or the start. Example: "\n12 0 " gives number 12 and length 5; a sixth
  // generation digit leaves a digit where a space must be, so it fails.
  std::size_t pos = before.size();
  auto skipSpace = [&]() {
    const std::size_t start = pos;
    while (pos > 0 && IsPdfSpace(static_cast<unsigned char>(before[pos - 1]))) --pos;
    return start - pos;
  };
  auto skipDigits = [&](std::size_t most) {
    const std::size_t start = pos;
    while (pos > 0 && IsDigit(before[pos - 1]) && start - pos < most) --pos;
    return start - pos;
  };
  if (skipSpace() == 0 || skipDigits(5) == 0 || skipSpace() == 0) return std::nullopt;
  const std::size_t numberEnd = pos;
  if (skipDigits(10) == 0) return std::nullopt;
  if (pos > 0 && !IsPdfSpace(static_cast<unsigned char>(before[pos - 1])) &&
      !IsPdfDelimiter(static_cast<unsigned char>(before[pos - 1]))) {
    return std::nullopt;
  }
  std::uint64_t number = 0;
  for (std::size_t i = pos; i < numberEnd; ++i) number = number * 10 + static_cast<std::uint64_t>(before[i] - '0');
  // Ten digits can exceed 32 bits; such a number is not taken as a header.
  if (number > 0xFFFFFFFFu) return std::nullopt;
  return ObjectHeader{static_cast<std::uint32_t>(number), before.size() - pos};
}

std::string_view AsChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> AsBytes(std::string_view chars) {
  return {reinterpret_cast<const std::uint8_t *>(chars.data()), chars.size()};
}

class PdfScanner final : public DocumentScanner {
 public:
  explicit PdfScanner(DocumentSink &sink) : sink_(sink) {}
  ~PdfScanner() override = default;

  void Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  void Finish() override;

 private:
  // kAfterHole is kBetween after a hole cut a told document: nothing is open, %%EOF is not sought,
  // and an object header before afterHoleUntil_ starts a partial document.
  enum class State { kIdle, kAfterHole, kBetween, kObject, kStreamStart, kStreamData };

  struct Open {
    // Told to the sink at the first object or %%EOF: a "%PDF-" in the text
    // of a page about PDF files starts nothing.
    bool told = false;
    DocumentId id = 0;
    std::uint64_t start = 0;
    std::unique_ptr<PdfDocument> pdf;
    bool broken = false;
    bool sawEof = false;
    std::uint64_t eofEnd = 0;
    // lastSyntax is where the latest PDF syntax ended, bounding the gap and a partial end;
    // claimedTo is the end of the last range told to the sink.
    std::uint64_t lastSyntax = 0;
    std::uint64_t claimedTo = 0;
  };

  std::size_t Run(std::string_view data, std::uint64_t base);
  std::optional<std::size_t> Step(std::string_view data, std::uint64_t base);
  std::optional<std::size_t> Idle(std::string_view data, std::uint64_t base);
  std::optional<std::size_t> Between(std::string_view data, std::uint64_t base);
  std::optional<std::size_t> Object(std::string_view data, std::uint64_t base);
  std::optional<std::size_t> StreamStart(std::string_view data, std::uint64_t base);
  std::optional<std::size_t> StreamData(std::string_view data, std::uint64_t base);

  std::size_t Pass(std::string_view data, std::size_t count);
  void StartDocument(std::uint64_t offset, bool broken);
  void Tell();
  void EndDocument(std::uint64_t breakAt);
  void BeginStream();
  void FeedStream(std::string_view data);
  void EndStream(bool whole);
  void Claim(std::uint64_t from, std::uint64_t to, std::uint64_t joinGap);
  void Break(std::uint64_t at);

  DocumentSink &sink_;
  State state_ = State::kIdle;
  bool started_ = false;
  std::uint64_t next_ = 0;
  // Bytes Run could not use yet, starting at pendingBase_; they are joined with the next chunk.
  std::string pending_;
  std::uint64_t pendingBase_ = 0;
  // The last kLookBehind bytes passed over, so ParseHeader sees a header split from its obj.
  std::string tail_;
  std::uint64_t afterHoleUntil_ = 0;
  std::optional<Open> doc_;

  std::uint32_t objectNumber_ = 0;
  std::uint64_t objectStart_ = 0;
  std::string body_;

  PdfValue dictionary_;
  std::unique_ptr<PdfStreamDecoder> decoder_;
  bool inflate_ = false;
  std::int64_t length_ = -1;
  std::uint64_t streamPos_ = 0;
  // Stream position where the decoder stopped, 0 while it has not; bounds how far endstream may
  // lie.
  std::uint64_t decoderStoppedAt_ = 0;
  std::uint64_t streamDataStart_ = 0;
  bool streamWhole_ = false;  // the last stream decoded to its end
};

void PdfScanner::Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  // Break runs before next_ moves, so the open document ends at the end of the bytes already seen.
  if (started_ && offset != next_) Break(offset);
  started_ = true;
  next_ = offset + bytes.size();
  std::string_view chunk = AsChars(bytes);
  std::uint64_t base = offset;
  // A leftover is topped up with at most kJoinBytes of the chunk at a time, so a short leftover
  // costs a small copy, not a copy of the chunk.
  while (!pending_.empty() && !chunk.empty()) {
    const std::size_t take = std::min(chunk.size(), kJoinBytes);
    pending_.append(chunk.substr(0, take));
    chunk.remove_prefix(take);
    base += take;
    const std::size_t used = Run(pending_, pendingBase_);
    const std::size_t left = pending_.size() - used;
    // Example: 4096 bytes taken and 10 left unused: those 10 are the last taken bytes, so the
    // chunk view widens back by 10, memory it still holds.
    if (left <= take) {
      // The leftover lies in the new chunk: go on from the chunk itself.
      chunk = std::string_view(chunk.data() - left, chunk.size() + left);
      base -= left;
      pending_.clear();
      break;
    }
    pending_.erase(0, used);
    pendingBase_ += used;
  }
  if (!pending_.empty()) return;
  const std::size_t used = Run(chunk, base);
  pending_.assign(chunk.substr(used));
  pendingBase_ = base + used;
}

void PdfScanner::Finish() {
  if (started_) Break(next_);
  state_ = State::kIdle;
}

// A hole at `at`, or the end: what is open ends there, with the bytes held
// back for a look ahead.
void PdfScanner::Break(std::uint64_t at) {
  const bool wasOpen = doc_.has_value() && doc_->told;
  // Stream bytes held back for a split endstream go to the decoder first, or their text would be
  // lost.
  if (doc_ && state_ == State::kStreamData) FeedStream(pending_);
  // EndDocument reads state_, so it runs before state_ changes.
  if (doc_) EndDocument(next_);
  pending_.clear();
  tail_.clear();
  state_ = wasOpen ? State::kAfterHole : State::kIdle;
  afterHoleUntil_ = at + kMaxSyntaxGap;
}

std::size_t PdfScanner::Run(std::string_view data, std::uint64_t base) {
  std::size_t pos = 0;
  while (true) {
    const State before = state_;
    const std::optional<std::size_t> used = Step(data.substr(pos), base + pos);
    // A zero-byte step that changes state, such as Between going idle, loops again over the same
    // bytes.
    if (!used || (*used == 0 && state_ == before)) break;
    pos += *used;
  }
  return pos;
}

std::optional<std::size_t> PdfScanner::Step(std::string_view data, std::uint64_t base) {
  switch (state_) {
    case State::kIdle:
      return Idle(data, base);
    case State::kAfterHole:
    case State::kBetween:
      return Between(data, base);
    case State::kObject:
      return Object(data, base);
    case State::kStreamStart:
      return StreamStart(data, base);
    case State::kStreamData:
      return StreamData(data, base);
  }
  return std::nullopt;
}

// Moves past `count` bytes of `data`, keeping the last few for an object
// header that ends in the next bytes.
std::size_t PdfScanner::Pass(std::string_view data, std::size_t count) {
  // Example: passing 10 bytes appends them and keeps the tail's last 32; passing 40 replaces it
  // with bytes 8 to 39.
  if (count >= kLookBehind) {
    tail_.assign(data.substr(count - kLookBehind, kLookBehind));
  } else {
    tail_.append(data.substr(0, count));
    if (tail_.size() > kLookBehind) tail_.erase(0, tail_.size() - kLookBehind);
  }
  return count;
}

std::optional<std::size_t> PdfScanner::Idle(std::string_view data, std::uint64_t base) {
  const std::size_t at = Find(data, kHeader, 1, data.size());
  if (at != std::string_view::npos) {
    StartDocument(base + at, false);
    tail_.clear();
    state_ = State::kBetween;
    return at + kHeader.size();
  }
  // All but the last 4 bytes are used, so a header split across chunks is found whole next time;
  // fewer than 5 bytes wait for more.
  if (data.size() < kHeader.size()) return std::nullopt;
  return data.size() - (kHeader.size() - 1);
}

std::optional<std::size_t> PdfScanner::Between(std::string_view data, std::uint64_t base) {
  const bool afterHole = state_ == State::kAfterHole;
  const std::uint64_t gapEnd = afterHole      ? afterHoleUntil_
                               : doc_->sawEof ? doc_->eofEnd + kMaxGapAfterEof
                                              : doc_->lastSyntax + kMaxSyntaxGap;
  // Past the bound the document ends at its last syntax; returning 0 with the new state lets Run
  // rescan these bytes for a header.
  if (base > gapEnd) {
    if (doc_) EndDocument(doc_->lastSyntax);
    state_ = State::kIdle;
    return 0;
  }
  // What lies past the gap is not looked at for this document.
  if (gapEnd - base < data.size()) data = data.substr(0, static_cast<std::size_t>(gapEnd - base) + kHeader.size());
  const std::size_t obj = Find(data, "obj", 2, data.size());
  const std::size_t header = Find(data, kHeader, 1, obj);
  // Each search stops before the earlier finds, so whichever of obj, %PDF- and %%EOF comes first
  // is handled.
  const std::size_t eof = afterHole ? std::string_view::npos : Find(data, kEof, 2, std::min(obj, header));
  if (header != std::string_view::npos && (eof == std::string_view::npos || header < eof)) {
    if (doc_) EndDocument(doc_->lastSyntax);
    state_ = State::kIdle;
    return Pass(data, header);
  }
  // Each %%EOF announces the document and moves its end; the claim joins the last one across up to
  // 64 KiB, taking in a cross-reference table, and scanning goes on for an appended update.
  if (eof != std::string_view::npos) {
    Tell();
    doc_->sawEof = true;
    doc_->eofEnd = doc_->lastSyntax = base + eof + kEof.size();
    Claim(base + eof, doc_->eofEnd, kMaxCrossReferenceGap);
    return Pass(data, eof + kEof.size());
  }
  if (obj == std::string_view::npos) {
    if (data.size() < kHeader.size()) return std::nullopt;
    return Pass(data, data.size() - (kHeader.size() - 1));
  }
  // The bytes just before obj, with tail_ in front for those passed in earlier steps.
  const std::string before = tail_ + std::string(data.substr(obj > kLookBehind ? obj - kLookBehind : 0,
                                                             obj > kLookBehind ? kLookBehind : obj));
  const std::optional<ObjectHeader> parsed = ParseHeader(before);
  Pass(data, obj + 3);
  if (!parsed) {
    // An endobj seen here, as after a stream's endstream, extends the document's syntax and claims
    // those six bytes.
    if (doc_ && before.ends_with("end")) {
      doc_->lastSyntax = base + obj + 3;
      Claim(doc_->lastSyntax - 6, doc_->lastSyntax, kMaxClaimedGap);
    }
    return obj + 3;
  }
  objectNumber_ = parsed->number;
  // Example: "12 0 obj" at base 5000 with obj at 5 gives objectStart_ 5000; after a hole the
  // object opens a broken document there.
  objectStart_ = base + obj - parsed->length;
  if (afterHole) StartDocument(objectStart_, true);
  Tell();
  body_.clear();
  state_ = State::kObject;
  return obj + 3;
}

std::optional<std::size_t> PdfScanner::Object(std::string_view data, std::uint64_t base) {
  const std::size_t endobj = Find(data, "endobj", 5, data.size());
  const std::size_t stream = Find(data, "stream", 5, endobj);
  const std::size_t end = std::min(endobj, stream);
  const std::size_t header = Find(data, kHeader, 1, end);
  // A header inside an object means its bytes were cut: the document ends broken at the header,
  // which Idle then takes up.
  if (header != std::string_view::npos) {
    doc_->broken = true;
    EndDocument(base + header);
    state_ = State::kIdle;
    return header;
  }
  if (end == std::string_view::npos) {
    // All but 5 bytes join the body, so a split endobj or stream is found whole next time.
    if (data.size() < 6) return std::nullopt;
    const std::size_t keep = data.size() - 5;
    // A body past kMaxObjectBody is given up, neither stored nor claimed.
    if (body_.size() + keep > kMaxObjectBody) {
      state_ = State::kBetween;
      return Pass(data, keep);
    }
    body_.append(data.substr(0, keep));
    return keep;
  }
  body_.append(data.substr(0, end));
  if (end == endobj) {
    doc_->pdf->AddObject(objectNumber_, body_);
    doc_->lastSyntax = base + endobj + 6;
    Claim(objectStart_, doc_->lastSyntax, kMaxClaimedGap);
    tail_.clear();
    state_ = State::kBetween;
    return endobj + 6;
  }
  BeginStream();
  state_ = State::kStreamStart;
  return stream + 6;
}

std::optional<std::size_t> PdfScanner::StreamStart(std::string_view data, std::uint64_t base) {
  if (data.empty()) return std::nullopt;
  std::size_t used = 0;
  // Skips the end of line after stream: CR LF, LF or a lone CR; a CR at the end waits for the next
  // byte.
  if (data[0] == '\r') {
    if (data.size() < 2) return std::nullopt;
    used = data[1] == '\n' ? 2 : 1;
  } else if (data[0] == '\n') {
    used = 1;
  }
  streamDataStart_ = base + used;
  state_ = State::kStreamData;
  return used;
}

void PdfScanner::BeginStream() {
  dictionary_ = ParsePdfValue(body_);
  const PdfValue *length = dictionary_.Find("Length");
  // Only a non-negative integer up to kMaxUnboundedStream is used; anything else leaves the length
  // unknown (-1), so endstream is searched for from the data start.
  length_ = length != nullptr && length->kind == PdfValue::Kind::kNumber && length->integer && length->number >= 0 &&
                    length->number <= static_cast<double>(kMaxUnboundedStream)
                ? static_cast<std::int64_t>(length->number)
                : -1;
  streamPos_ = 0;
  decoderStoppedAt_ = 0;
  decoder_.reset();
  const PdfValue *type = dictionary_.Find("Type");
  const PdfValue *subtype = dictionary_.Find("Subtype");
  const PdfValue *filter = dictionary_.Find("Filter");
  const PdfValue *parms = dictionary_.Find("DecodeParms");
  // Images, font programs, XML, cross-reference, metadata and embedded-file streams get no
  // decoder; their bytes are still passed to find endstream.
  bool skip = (subtype != nullptr &&
               (subtype->IsName("Image") || subtype->IsName("Type1C") || subtype->IsName("CIDFontType0C") ||
                subtype->IsName("OpenType") || subtype->IsName("XML"))) ||
              (type != nullptr && (type->IsName("XRef") || type->IsName("Metadata") || type->IsName("EmbeddedFile"))) ||
              dictionary_.Find("Length1") != nullptr || dictionary_.Find("Length2") != nullptr;
  if (parms != nullptr && parms->kind == PdfValue::Kind::kDict) {
    const PdfValue *predictor = parms->Find("Predictor");
    if (predictor != nullptr && predictor->kind == PdfValue::Kind::kNumber && predictor->number > 1) skip = true;
  }
  PdfStreamDecoder::Mode mode = PdfStreamDecoder::Mode::kRaw;
  bool ascii85 = false;
  if (filter != nullptr) {
    // No filter, FlateDecode, either after ASCII85Decode: anything else is not text.
    std::vector<const PdfValue *> filters;
    if (filter->kind == PdfValue::Kind::kArray) {
      for (const PdfValue &item : filter->items) filters.push_back(&item);
    } else {
      filters.push_back(filter);
    }
    // Examples: [/A85 /Fl] decodes ASCII85 then inflates; /A85 alone gives raw bytes; /DCTDecode
    // or two Flate filters skip the stream.
    if (!filters.empty() && (filters.front()->IsName("ASCII85Decode") || filters.front()->IsName("A85"))) {
      ascii85 = true;
      filters.erase(filters.begin());
    }
    if (filters.size() == 1 && (filters[0]->IsName("FlateDecode") || filters[0]->IsName("Fl"))) {
      mode = PdfStreamDecoder::Mode::kInflate;
    } else if (!filters.empty()) {
      skip = true;
    }
  }
  inflate_ = mode == PdfStreamDecoder::Mode::kInflate;
  if (!skip) decoder_ = std::make_unique<PdfStreamDecoder>(mode, ascii85);
}

void PdfScanner::FeedStream(std::string_view data) {
  if (!decoder_ || decoder_->Stopped()) return;
  decoder_->Feed(AsBytes(data));
  // streamPos_ is advanced by the caller after this feed, so the stop point is the end of the
  // bytes just fed.
  if (decoder_->Stopped()) decoderStoppedAt_ = streamPos_ + data.size();
}

void PdfScanner::EndStream(bool whole) {
  streamWhole_ = false;
  if (!decoder_) return;
  decoder_->End();
  const PdfStreamDecoder::Status status = decoder_->status();
  // The stream counts against the document when cut, when decoding failed or hit its cap, or when
  // deflate data gave out before its end.
  if (!whole || status == PdfStreamDecoder::Status::kBroken || status == PdfStreamDecoder::Status::kCapped ||
      (inflate_ && status == PdfStreamDecoder::Status::kRunning)) {
    doc_->broken = true;
  }
  streamWhole_ = whole && status == PdfStreamDecoder::Status::kDone;
  // Partial output is stored too, so text from a cut stream is kept.
  doc_->pdf->AddStream(objectNumber_, dictionary_, decoder_->output());
  decoder_.reset();
}

std::optional<std::size_t> PdfScanner::StreamData(std::string_view data, std::uint64_t base) {
  // With a known /Length that many bytes are fed without a search, since binary data may hold
  // endstream or %PDF-.
  if (length_ >= 0 && streamPos_ < static_cast<std::uint64_t>(length_)) {
    const std::size_t used = static_cast<std::size_t>(
        std::min<std::uint64_t>(data.size(), static_cast<std::uint64_t>(length_) - streamPos_));
    FeedStream(data.substr(0, used));
    streamPos_ += used;
    return used;
  }
  const std::size_t end = Find(data, "endstream", 8, data.size());
  const bool decoding = decoder_ && !decoder_->Stopped();
  // %PDF- ends the stream only when no decoder is still taking the bytes.
  const std::size_t header = decoding ? std::string_view::npos : Find(data, kHeader, 1, end);
  if (header != std::string_view::npos) {
    FeedStream(data.substr(0, header));
    EndStream(false);
    EndDocument(base + header);
    state_ = State::kIdle;
    return header;
  }
  if (end != std::string_view::npos) {
    FeedStream(data.substr(0, end));
    EndStream(true);
    doc_->lastSyntax = base + end + 9;
    // Data that did not decode to its end, nor ended where its /Length
    // says, may hold another file's clusters (a fragmented document): only
    // the object's syntax is claimed then.
    const std::uint64_t dataLength = base + end - streamDataStart_;
    // Example: /Length 100 with data from 1000 and endstream at 1102 gives 102, within two bytes
    // of end of line, so the whole object is claimed.
    const bool lengthHeld = length_ >= 0 && dataLength >= static_cast<std::uint64_t>(length_) &&
                            dataLength <= static_cast<std::uint64_t>(length_) + 2;
    if (streamWhole_ || lengthHeld) {
      Claim(objectStart_, doc_->lastSyntax, kMaxClaimedGap);
    } else {
      Claim(objectStart_, streamDataStart_, kMaxClaimedGap);
      // joinGap 0 keeps the data between the header and endstream out of the claims.
      Claim(base + end, doc_->lastSyntax, 0);
    }
    tail_.clear();
    state_ = State::kBetween;
    return end + 9;
  }
  if (data.size() < 9) return std::nullopt;
  const std::size_t used = data.size() - 8;
  FeedStream(data.substr(0, used));
  streamPos_ += used;
  // Without endstream, the search gives up 1 MiB past /Length, 1 MiB past where the decoder
  // stopped, or at kMaxUnboundedStream.
  const std::uint64_t limit = length_ >= 0            ? static_cast<std::uint64_t>(length_) + kMaxStreamOverrun
                              : decoderStoppedAt_ > 0 ? decoderStoppedAt_ + kMaxStreamOverrun
                                                      : kMaxUnboundedStream;
  if (streamPos_ > limit) {
    // No end where one must be: the rest of the document is not here.
    EndStream(false);
    EndDocument(doc_->lastSyntax);
    state_ = State::kIdle;
  }
  return used;
}

void PdfScanner::StartDocument(std::uint64_t offset, bool broken) {
  Open open;
  open.start = offset;
  open.broken = broken;
  open.lastSyntax = open.claimedTo = offset;
  // The callback reads doc_ when a line arrives, so EndDocument flushes before it resets doc_.
  open.pdf = std::make_unique<PdfDocument>([this](std::string_view line) { sink_.DocumentLine(doc_->id, line); });
  doc_ = std::move(open);
}

void PdfScanner::Tell() {
  if (doc_->told) return;
  doc_->told = true;
  doc_->id = sink_.DocumentStarted(doc_->start, DocumentKind::kPdf);
  // told is set first because Claim ignores untold documents; a broken document started at an
  // object claims no header.
  Claim(doc_->start, doc_->start + (doc_->broken ? 0 : kHeader.size()), 0);
}

// The document ends; `breakAt` is where its bytes stop when it did not end
// at its %%EOF.
void PdfScanner::EndDocument(std::uint64_t breakAt) {
  if (!doc_) return;
  // A header never followed by an object or %%EOF is dropped without a word to the sink.
  if (!doc_->told) {
    doc_.reset();
    return;
  }
  if (state_ == State::kObject || state_ == State::kStreamStart || state_ == State::kStreamData) {
    if (state_ == State::kStreamData) EndStream(false);
    // An object cut off here claims nothing past its start: what follows
    // the cut is another file's, perhaps text.
    doc_->broken = true;
    // Cut inside an object, the summary's end moves out to breakAt.
    doc_->lastSyntax = std::max(doc_->lastSyntax, breakAt);
  }
  decoder_.reset();
  doc_->pdf->Flush();
  DocumentSummary summary;
  summary.offset = doc_->start;
  summary.kind = DocumentKind::kPdf;
  const bool whole = doc_->sawEof && !doc_->broken;
  // Complete only with an %%EOF and nothing broken; then the end is the last %%EOF's end.
  summary.end = whole ? doc_->eofEnd : std::max(doc_->lastSyntax, doc_->start);
  summary.state = whole ? DocumentState::kComplete : DocumentState::kPartial;
  summary.glyphsUnmapped = doc_->pdf->glyphsUnmapped();
  const DocumentId id = doc_->id;
  doc_.reset();
  sink_.DocumentEnded(id, summary);
}

void PdfScanner::Claim(std::uint64_t from, std::uint64_t to, std::uint64_t joinGap) {
  if (!doc_ || !doc_->told || to <= from) return;
  // Example: claimedTo 1000, joinGap 64: a claim from 1040 to 1200 becomes 1000 to 1200, one from
  // 1100 stays, one from 900 is clipped to 1000, so no byte is claimed twice.
  if (from >= doc_->claimedTo && from - doc_->claimedTo <= joinGap) from = doc_->claimedTo;
  from = std::max(from, doc_->claimedTo);
  if (to <= from) return;
  sink_.Claimed(from, to);
  doc_->claimedTo = to;
}

}  // namespace

std::unique_ptr<DocumentScanner> MakePdfScanner(DocumentSink &sink) { return std::make_unique<PdfScanner>(sink); }

}  // namespace orlamo::documents
