/*
 * Finds gzip streams among the fed bytes and turns the ones holding text into documents. Feed and
 * Step drive a state machine through the header parts, then inflate the deflate data with
 * RawInflater. A document opens only once the first kSniffBytes of output sniff as text, and at
 * that point the header and the input consumed so far are claimed. A binary head, output past the
 * ratio cap, a broken stream or a gap in offsets ends the stream, and the search then resumes. The
 * trailer's CRC-32 and size decide whether a document ends complete.
 */
#include "dravik/recovery/documents/gzip_scanner.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "dravik/recovery/documents/document_lines.h"
#include "dravik/recovery/documents/plain_part_text.h"
#include "dravik/recovery/documents/raw_inflater.h"
#include "dravik/recovery/documents/signature_finder.h"
#include "dravik/recovery/documents/text_sniffer.h"
#include "dravik/recovery/documents/zip_local_header.h"

namespace orlamo::documents {
namespace {

// Gzip's two magic bytes followed by compression method 8, deflate; streams with any other method
// are not looked for.
constexpr std::string_view kSignature("\x1f\x8b\x08", 3);
constexpr std::size_t kFixedHeaderBytes = 10;
// The trailer holds the CRC-32 of the output and its size modulo 2^32, both little-endian.
constexpr std::size_t kTrailerBytes = 8;
// A stored file name or comment longer than this is no gzip header.
constexpr std::size_t kMaxNameBytes = 1024;
constexpr std::size_t kMaxCommentBytes = 64 * 1024;
// The same limits as a zip member's: past 100:1 a stream is a bomb, not text.
constexpr std::uint64_t kMinOutputCap = 1ull << 20;
// The cap is the input taken so far times 100, held between 1 MiB and 256 MiB: 4 KiB of input
// allows 1 MiB, and 50 KiB allows 5,120,000 bytes.
constexpr std::uint64_t kOutputRatio = 100;
constexpr std::uint64_t kMaxOutputCap = 256ull << 20;

constexpr std::uint8_t kFlagHeaderCrc = 0x02;
constexpr std::uint8_t kFlagExtra = 0x04;
constexpr std::uint8_t kFlagName = 0x08;
constexpr std::uint8_t kFlagComment = 0x10;
// These flag bits are reserved in gzip, so a header with any of them set is rejected.
constexpr std::uint8_t kReservedFlags = 0xE0;

std::string_view AsChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

class GzipScanner final : public DocumentScanner {
 public:
  explicit GzipScanner(DocumentSink &sink) : sink_(sink), lines_(sink), finder_(kSignature) {}

  void Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    // Bytes that do not follow on from the last Feed end whatever was under way at the old end,
    // since no stream can go on across the gap.
    if (fed_ && offset != streamEnd_) Break(streamEnd_);
    fed_ = true;
    streamEnd_ = offset + bytes.size();
    Process(offset, bytes);
  }

  void Finish() override { Break(streamEnd_); }

 private:
  // The parts of a stream in order; the optional ones are passed by when their flag is clear.
  enum class Mode { kSearch, kFixed, kExtraLength, kExtra, kName, kComment, kHeaderCrc, kData, kTrailer };

  void Process(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) pos = Step(offset, bytes, pos);
  }

  // Handles one mode's share of `bytes` from `pos` and returns where the next step starts, so
  // after a mode change Process goes on in the new mode with the remaining bytes.
  std::size_t Step(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::size_t pos) {
    switch (mode_) {
      case Mode::kSearch: {
        auto match = finder_.Find(offset, bytes, pos);
        if (!match) return bytes.size();
        start_ = match->offset;
        // held_ starts with what the finder carried over from earlier buffers, so it holds the
        // header from its first byte: FixedHeader reads the flags at index 3, XFL at 8 and OS at
        // 9.
        held_ = std::move(match->carried);
        mode_ = Mode::kFixed;
        return match->position;
      }
      case Mode::kFixed:
        pos = Collect(bytes, pos, kFixedHeaderBytes);
        if (held_.size() == kFixedHeaderBytes) FixedHeader();
        return pos;
      case Mode::kExtraLength:
        pos = Collect(bytes, pos, 2);
        if (held_.size() == 2) {
          // XLEN is little-endian: the bytes 0x10 0x01 give 272 bytes of extra field, which are
          // skipped across as many buffers as needed.
          skip_ = static_cast<std::uint8_t>(held_[0]) | (static_cast<std::uint8_t>(held_[1]) << 8);
          held_.clear();
          mode_ = Mode::kExtra;
        }
        return pos;
      case Mode::kExtra: {
        const std::size_t take = std::min<std::size_t>(skip_, bytes.size() - pos);
        skip_ -= take;
        // An XLEN of 0 moves on at once without consuming anything.
        if (skip_ == 0) NextHeaderPart(Mode::kName);
        return pos + take;
      }
      case Mode::kName:
      case Mode::kComment:
        return TakeString(bytes, pos);
      case Mode::kHeaderCrc:
        pos = Collect(bytes, pos, 2);
        if (held_.size() == 2) NextHeaderPart(Mode::kData);
        return pos;
      case Mode::kData:
        return TakeData(offset, bytes, pos);
      case Mode::kTrailer:
        pos = Collect(bytes, pos, kTrailerBytes);
        // offset + pos is the byte just after the trailer's eighth.
        if (held_.size() == kTrailerBytes) Trailer(offset + pos);
        return pos;
    }
    return bytes.size();
  }

  // Adds bytes to held_ until it has `want`, so a part split over buffers is completed on a later
  // Feed.
  std::size_t Collect(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t want) {
    const std::size_t take = std::min(want - held_.size(), bytes.size() - pos);
    held_.append(AsChars(bytes.subspan(pos, take)));
    return pos + take;
  }

  void FixedHeader() {
    flags_ = static_cast<std::uint8_t>(held_[3]);
    const auto xfl = static_cast<std::uint8_t>(held_[8]);
    const auto os = static_cast<std::uint8_t>(held_[9]);
    // XFL may be 0, 2 or 4 and OS at most 13 or 255. Any other value, or a reserved flag, shows
    // that the three signature bytes matched by chance.
    if ((flags_ & kReservedFlags) != 0 || (xfl != 0 && xfl != 2 && xfl != 4) || (os > 13 && os != 255)) {
      // Not a header: its bytes are looked through again from the one after its first.
      const std::string replay = held_.substr(1);
      Reject();
      Process(start_ + 1, std::span(reinterpret_cast<const std::uint8_t *>(replay.data()), replay.size()));
      return;
    }
    NextHeaderPart(Mode::kExtraLength);
  }

  // Moves to `next` or, when its flag is clear, to the part after it.
  void NextHeaderPart(Mode next) {
    held_.clear();
    // Each test sees the result of the one before, so several clear flags fall through in order:
    // flags 0x08 go from kExtraLength to kName, and flags 0 go straight to kData.
    if (next == Mode::kExtraLength && (flags_ & kFlagExtra) == 0) next = Mode::kName;
    if (next == Mode::kName && (flags_ & kFlagName) == 0) next = Mode::kComment;
    if (next == Mode::kComment && (flags_ & kFlagComment) == 0) next = Mode::kHeaderCrc;
    if (next == Mode::kHeaderCrc && (flags_ & kFlagHeaderCrc) == 0) next = Mode::kData;
    mode_ = next;
    if (mode_ == Mode::kData) StartData();
  }

  std::size_t TakeString(std::span<const std::uint8_t> bytes, std::size_t pos) {
    const std::size_t limit = mode_ == Mode::kName ? kMaxNameBytes : kMaxCommentBytes;
    // A name or comment ends at its NUL; when this buffer holds no NUL, stringBytes_ carries the
    // count into the next one.
    const auto *nul = static_cast<const std::uint8_t *>(std::memchr(bytes.data() + pos, 0, bytes.size() - pos));
    const std::size_t end = nul == nullptr ? bytes.size() : static_cast<std::size_t>(nul - bytes.data());
    stringBytes_ += end - pos;
    if (stringBytes_ > limit) {
      Reject();
      // Scanning resumes at pos, so this buffer's share of the string is searched again for a
      // signature.
      return pos;
    }
    if (nul == nullptr) return bytes.size();
    stringBytes_ = 0;
    NextHeaderPart(mode_ == Mode::kName ? Mode::kComment : Mode::kHeaderCrc);
    // Reading resumes at the byte after the NUL.
    return end + 1;
  }

  // Not a gzip header after all. A header inside a false one's over-long name is lost with it.
  void Reject() {
    held_.clear();
    stringBytes_ = 0;
    mode_ = Mode::kSearch;
    finder_.Forget();
  }

  void StartData() {
    inflater_ = std::make_unique<RawInflater>();
    sniff_.clear();
    text_.reset();
    // A dataStart_ of 0 means unset; TakeData fills it with the offset of the first data byte.
    dataStart_ = 0;
    capped_ = false;
  }

  std::size_t TakeData(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::size_t pos) {
    if (dataStart_ == 0) dataStart_ = offset + pos;
    const std::span<const std::uint8_t> piece = bytes.subspan(pos);
    bool binary = false;
    const auto step = inflater_->Inflate(piece, [&](std::string_view out) {
      // The cap is checked against the output before this chunk: with a 1 MiB cap and 1,000,000
      // bytes before it, a 100,000-byte chunk passes only its first 48,576 bytes and stops the
      // inflater.
      const std::uint64_t cap = std::clamp(inflater_->inputTaken() * kOutputRatio, kMinOutputCap, kMaxOutputCap);
      const std::uint64_t before = inflater_->totalOut() - out.size();
      if (before + out.size() > cap) {
        Deliver(out.substr(0, before < cap ? cap - before : 0), binary);
        capped_ = true;
        return false;
      }
      return Deliver(out, binary);
    });
    const std::uint64_t stop = offset + pos + step.consumed;
    // Input is claimed here only while a document is open; when Decide opens one, it claims
    // everything from the header on.
    if (id_) Claim(offset + pos, stop);
    if (binary) {
      // Not text: the stream is left, and what follows it looked through again.
      inflater_.reset();
      mode_ = Mode::kSearch;
      finder_.Forget();
      return pos + step.consumed;
    }
    switch (step.status) {
      case RawInflater::Status::kMore:
        break;
      case RawInflater::Status::kEnd:
        Decide();  // a short stream is sniffed whole; an empty or binary one opens nothing
        mode_ = Mode::kTrailer;
        held_.clear();
        break;
      case RawInflater::Status::kError:
      case RawInflater::Status::kStopped:
        // A cut or broken stream still becomes a document if its short head sniffs as text; a
        // capped stream that was never opened does not.
        if (!id_ && !capped_) Decide();
        EndDocument(stop, false);
        break;
    }
    return pos + step.consumed;
  }

  // Takes output; false when it shows the stream is binary.
  bool Deliver(std::string_view out, bool &binary) {
    if (!id_) {
      // Until a document opens, output fills sniff_ up to kSniffBytes. Only the rest of the chunk
      // that fills it goes on to text_, after Decide has fed it the head, so the text keeps its
      // order.
      const std::size_t take = std::min(out.size(), kSniffBytes - sniff_.size());
      sniff_.append(out.substr(0, take));
      out.remove_prefix(take);
      if (sniff_.size() < kSniffBytes) return true;
      if (!Decide()) {
        binary = true;
        return false;
      }
    }
    if (text_ && !out.empty()) text_->Feed(out);
    return true;
  }

  // Opens the document when the sniffed head is text; false when it is not.
  bool Decide() {
    if (id_) return true;
    const auto encoding = SniffText(sniff_);
    if (!encoding) return false;
    id_ = sink_.DocumentStarted(start_, DocumentKind::kGz);
    lines_.SetDocument(*id_);
    text_ = MakePlainPartText(lines_, *encoding);
    text_->Feed(sniff_);
    sniff_.clear();
    // The claim runs from the header's first byte through all compressed input taken so far; later
    // claims extend this same pending range.
    Claim(start_, dataStart_ + inflater_->totalIn());
    return true;
  }

  void Trailer(std::uint64_t end) {
    // The size field is the output size modulo 2^32, hence the cast.
    const bool whole = ReadLe32(held_, 0) == inflater_->crc() &&
                       ReadLe32(held_, 4) == static_cast<std::uint32_t>(inflater_->totalOut());
    if (id_) Claim(end - kTrailerBytes, end);
    EndDocument(end, whole);
  }

  void EndDocument(std::uint64_t end, bool whole) {
    if (id_) {
      text_->Finish();
      DocumentSummary summary;
      summary.offset = start_;
      summary.end = end;
      summary.kind = DocumentKind::kGz;
      summary.state = whole && !capped_ ? DocumentState::kComplete : DocumentState::kPartial;
      // Pending claims reach the sink before DocumentEnded does.
      FlushClaim();
      sink_.DocumentEnded(*id_, summary);
    }
    id_.reset();
    text_.reset();
    inflater_.reset();
    held_.clear();
    sniff_.clear();
    mode_ = Mode::kSearch;
    finder_.Forget();
    // The flush runs again for the case where no document was open.
    FlushClaim();
  }

  void Break(std::uint64_t at) {
    // A stream cut off before kSniffBytes of output gets its head sniffed here.
    if (mode_ == Mode::kData && !id_) Decide();
    EndDocument(at, false);
    // EndDocument leaves stringBytes_ alone, and a name or comment count must not carry into the
    // next header.
    stringBytes_ = 0;
  }

  void Claim(std::uint64_t from, std::uint64_t to) {
    if (from >= to) return;
    // Merges when `from` lies inside the pending range: pending [100,200) and a claim of [200,260)
    // make [100,260). A following claim of [300,310) sends [100,260) to the sink and keeps
    // [300,310) pending.
    if (from <= claimTo_ && claimFrom_ < claimTo_ && from >= claimFrom_) {
      claimTo_ = std::max(claimTo_, to);
    } else {
      FlushClaim();
      claimFrom_ = from;
      claimTo_ = to;
    }
  }

  void FlushClaim() {
    if (claimFrom_ < claimTo_) sink_.Claimed(claimFrom_, claimTo_);
    claimFrom_ = claimTo_ = 0;
  }

  DocumentSink &sink_;
  DocumentLines lines_;
  SignatureFinder finder_;
  Mode mode_ = Mode::kSearch;
  bool fed_ = false;
  std::uint64_t streamEnd_ = 0;
  std::uint64_t start_ = 0;
  std::uint64_t dataStart_ = 0;
  // The bytes of the fixed header, XLEN, header CRC or trailer collected so far.
  std::string held_;
  std::uint8_t flags_ = 0;
  // The extra-field bytes still to be skipped.
  std::size_t skip_ = 0;
  // The name or comment bytes seen so far, across buffers.
  std::size_t stringBytes_ = 0;
  std::unique_ptr<RawInflater> inflater_;
  std::string sniff_;
  std::unique_ptr<PartText> text_;
  std::optional<DocumentId> id_;
  // Set when output hit the cap; a capped document never ends complete.
  bool capped_ = false;
  std::uint64_t claimFrom_ = 0;
  std::uint64_t claimTo_ = 0;
};

}  // namespace

std::unique_ptr<DocumentScanner> MakeGzipScanner(DocumentSink &sink) { return std::make_unique<GzipScanner>(sink); }

}  // namespace orlamo::documents
