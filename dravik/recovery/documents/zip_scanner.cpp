#include "dravik/recovery/documents/zip_scanner.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "dravik/recovery/documents/part_kind.h"
#include "dravik/recovery/documents/part_text_factory.h"
#include "dravik/recovery/documents/raw_inflater.h"
#include "dravik/recovery/documents/signature_finder.h"
#include "dravik/recovery/documents/zip_local_header.h"

namespace orlamo::documents {
namespace {

constexpr std::string_view kLocalSignature("PK\x03\x04", 4);
constexpr std::string_view kDirectorySignature("PK\x01\x02", 4);
constexpr std::string_view kDescriptorSignature("PK\x07\x08", 4);
constexpr std::size_t kDescriptorBytes = 16;  // with its signature; 12 without

// How much a member may inflate to. Deflate's best ratio is about 1032:1, and
// text XML seldom packs better than 20:1, so a member that claims more than
// 100 times its compressed size is a bomb, not a document; under 1 MiB no
// ratio matters. Nothing a reader keeps comes near 256 MiB of one part.
constexpr std::uint64_t kMinOutputCap = 1ull << 20;
constexpr std::uint64_t kOutputRatio = 100;
constexpr std::uint64_t kMaxOutputCap = 256ull << 20;
// After a member broke where its size is unknown, the next member of the
// same archive is looked for this far; one further on starts a new document.
constexpr std::uint64_t kResyncWindow = 64ull << 20;
// "application/vnd.oasis.opendocument.presentation" and a little more.
constexpr std::size_t kMaxMimetypeBytes = 80;

std::string_view AsChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

std::uint64_t OutputCap(std::uint64_t compressed) {
  return std::clamp(compressed * kOutputRatio, kMinOutputCap, kMaxOutputCap);
}

// Sends a part's lines to the open document.
class DocumentLines final : public LineSink {
 public:
  explicit DocumentLines(DocumentSink &sink) : sink_(sink) {}
  void Line(std::string_view line) override { sink_.DocumentLine(id, line); }
  DocumentId id = 0;

 private:
  DocumentSink &sink_;
};

class ZipScanner final : public DocumentScanner {
 public:
  explicit ZipScanner(DocumentSink &sink)
      : sink_(sink), lines_(sink), finder_(kLocalSignature), directoryFinder_(kDirectorySignature) {}

  void Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    if (fed_ && offset != streamEnd_) Break(streamEnd_);
    fed_ = true;
    streamEnd_ = offset + bytes.size();
    Process(offset, bytes);
    if (mode_ == Mode::kSearch && run_ && streamEnd_ >= run_->nextCeil + kLocalSignature.size()) EndRun();
    FlushClaim();
  }

  void Finish() override {
    Break(streamEnd_);
    FlushClaim();
  }

 private:
  enum class Mode { kSearch, kHeader, kData, kDescriptor };

  struct Run {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    // Where the next member's header may start for it to belong to this archive.
    std::uint64_t nextFloor = 0;
    std::uint64_t nextCeil = 0;
    std::optional<DocumentId> id;
    bool broken = false;
    std::optional<DocumentKind> nameKind;
    std::optional<DocumentKind> mimeKind;
    std::optional<DocumentKind> seenKind;

    DocumentKind Kind() const { return mimeKind.value_or(seenKind.value_or(nameKind.value_or(DocumentKind::kZip))); }
  };

  struct Member {
    ZipLocalHeader header;
    std::uint64_t headerOffset = 0;
    std::uint64_t dataStart = 0;
    std::uint64_t consumed = 0;
    bool read = false;  // its bytes are inflated or taken as they are, not only passed over
    std::unique_ptr<PartText> text;
    std::unique_ptr<RawInflater> inflater;
    std::uint32_t storedCrc = 0;
    std::uint64_t storedOut = 0;
    bool capped = false;
    bool captureMimetype = false;
    std::string mimetype;

    std::uint64_t DataEnd() const { return dataStart + header.compressedSize; }
  };

  void Process(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      switch (mode_) {
        case Mode::kSearch:
          pos = Search(offset, bytes, pos);
          break;
        case Mode::kHeader:
          pos = TakeHeader(offset, bytes, pos);
          break;
        case Mode::kData:
          pos = TakeData(offset, bytes, pos);
          break;
        case Mode::kDescriptor:
          pos = TakeDescriptor(offset, bytes, pos);
          break;
      }
    }
  }

  std::size_t Search(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::size_t pos) {
    std::optional<std::uint64_t> directory;
    if (run_ && run_->nextFloor < run_->nextCeil) {
      // Resynchronising after a broken member: the archive's central directory ends it.
      if (auto found = directoryFinder_.Find(offset, bytes, pos)) directory = found->offset;
    }
    auto match = finder_.Find(offset, bytes, pos);
    if (directory && (!match || *directory < match->offset)) EndRun();
    if (!match) return bytes.size();
    header_ = std::move(match->carried);
    headerOffset_ = match->offset;
    mode_ = Mode::kHeader;
    return match->position;
  }

  std::size_t TakeHeader(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::size_t pos) {
    const std::size_t want = fixed_ ? fixed_->length() : kZipFixedHeaderBytes;
    const std::size_t take = std::min(want - header_.size(), bytes.size() - pos);
    header_.append(AsChars(bytes.subspan(pos, take)));
    pos += take;
    if (header_.size() < want) return pos;
    if (!fixed_) {
      fixed_ = ParseZipFixedHeader(header_);
      if (!fixed_) Reject();
      return pos;
    }
    if (!CompleteZipHeader(header_, *fixed_)) {
      Reject();
      return pos;
    }
    BeginMember(offset + pos);
    return pos;
  }

  // Not a header after all: its bytes are looked through again from the one after the signature's first.
  void Reject() {
    const std::string replay = header_.substr(1);
    const std::uint64_t replayOffset = headerOffset_ + 1;
    header_.clear();
    fixed_.reset();
    mode_ = Mode::kSearch;
    finder_.Forget();
    Process(replayOffset, std::span(reinterpret_cast<const std::uint8_t *>(replay.data()), replay.size()));
  }

  void BeginMember(std::uint64_t dataStart) {
    auto member = std::make_unique<Member>();
    member->header = std::move(*fixed_);
    member->headerOffset = headerOffset_;
    member->dataStart = dataStart;
    fixed_.reset();
    header_.clear();
    if (!run_ || headerOffset_ < run_->nextFloor || headerOffset_ > run_->nextCeil) {
      EndRun();
      run_.emplace();
      run_->start = headerOffset_;
    }
    run_->end = std::max(run_->end, dataStart);
    Claim(headerOffset_, dataStart);
    member_ = std::move(member);
    Member &m = *member_;
    const ZipLocalHeader &h = m.header;
    if (auto kind = DocumentKindOfName(h.name); kind && !run_->nameKind) run_->nameKind = kind;
    const bool readable = !h.encrypted() && (h.method == 8 || (h.method == 0 && !h.sizesLater()));
    const PartKind part = readable ? PartKindOfName(h.name) : PartKind::kNone;
    m.captureMimetype = h.name == "mimetype" && h.method == 0 && readable;
    if (!readable && h.sizesLater()) {
      // Its end cannot be found: the archive may go on at any later header.
      EndMember(m.dataStart, m.dataStart + kResyncWindow);
      return;
    }
    if (part != PartKind::kNone) {
      OpenDocument();
      m.text = MakePartText(part, lines_);
    }
    // A deflated member is inflated when its text is wanted or when only its stream's end tells where it ends.
    m.read = m.text != nullptr || (h.method == 8 && h.sizesLater()) || m.captureMimetype;
    if (m.read && h.method == 8) m.inflater = std::make_unique<RawInflater>();
    mode_ = Mode::kData;
    if (!h.sizesLater() && h.compressedSize == 0) DataEnded();
  }

  void OpenDocument() {
    if (run_->id) return;
    run_->id = sink_.DocumentStarted(run_->start, run_->Kind());
    lines_.id = *run_->id;
  }

  std::size_t TakeData(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::size_t pos) {
    Member &m = *member_;
    std::size_t available = bytes.size() - pos;
    if (!m.header.sizesLater()) available = std::min<std::uint64_t>(available, m.header.compressedSize - m.consumed);
    const std::span<const std::uint8_t> piece = bytes.subspan(pos, available);
    if (m.inflater) return pos + Inflate(offset + pos, piece);
    if (m.read) Stored(piece);
    m.consumed += piece.size();
    Claim(offset + pos, offset + pos + piece.size());
    if (!m.header.sizesLater() && m.consumed == m.header.compressedSize) DataEnded();
    return pos + piece.size();
  }

  void Stored(std::span<const std::uint8_t> piece) {
    Member &m = *member_;
    m.storedCrc = static_cast<std::uint32_t>(crc32(m.storedCrc, piece.data(), static_cast<uInt>(piece.size())));
    m.storedOut += piece.size();
    if (m.captureMimetype && m.mimetype.size() < kMaxMimetypeBytes) {
      m.mimetype.append(AsChars(piece.first(std::min(piece.size(), kMaxMimetypeBytes - m.mimetype.size()))));
    }
    if (!m.text || m.capped) return;
    const std::uint64_t room = kMaxOutputCap - std::min(kMaxOutputCap, m.storedOut - piece.size());
    m.text->Feed(AsChars(piece.first(std::min<std::uint64_t>(piece.size(), room))));
    if (room < piece.size()) m.capped = true;
  }

  std::size_t Inflate(std::uint64_t at, std::span<const std::uint8_t> piece) {
    Member &m = *member_;
    const auto step = m.inflater->Inflate(piece, [&](std::string_view out) {
      const std::uint64_t cap = OutputCap(m.header.sizesLater() ? m.inflater->inputTaken() : m.header.compressedSize);
      const std::uint64_t before = m.inflater->totalOut() - out.size();
      if (before + out.size() > cap) {
        if (m.text && before < cap) m.text->Feed(out.substr(0, cap - before));
        m.capped = true;
        return false;
      }
      if (m.text) m.text->Feed(out);
      return true;
    });
    m.consumed += step.consumed;
    Claim(at, at + step.consumed);
    const std::uint64_t stop = at + step.consumed;
    switch (step.status) {
      case RawInflater::Status::kMore:
        if (!m.header.sizesLater() && m.consumed == m.header.compressedSize) {
          MemberBroke(stop);  // the stream goes on past the size its header gave
          EndMember(m.DataEnd(), m.DataEnd());
        }
        break;
      case RawInflater::Status::kEnd:
        DataEnded();
        break;
      case RawInflater::Status::kError:
      case RawInflater::Status::kStopped:
        MemberBroke(stop);
        if (m.header.sizesLater()) {
          EndMember(stop, stop + kResyncWindow);
        } else {
          EndMember(m.DataEnd(), m.DataEnd());
        }
        break;
    }
    return step.consumed;
  }

  // The member's data reached its end: from its header's size, or where its deflate stream ended.
  void DataEnded() {
    Member &m = *member_;
    const std::uint64_t end = m.dataStart + m.consumed;
    if (m.captureMimetype) {
      if (auto kind = DocumentKindOfMimetype(m.mimetype)) run_->mimeKind = kind;
    }
    if (m.header.sizesLater()) {
      descriptor_.clear();
      mode_ = Mode::kDescriptor;
      run_->end = std::max(run_->end, end);
      return;
    }
    const bool whole = !m.read || (Crc(m) == m.header.crc && Out(m) == m.header.uncompressedSize &&
                                   m.consumed == m.header.compressedSize);
    FinishMember(whole, end);
    // A stream that ended early leaves the rest of the header's size to be passed over.
    EndMember(m.DataEnd(), m.DataEnd());
  }

  std::size_t TakeDescriptor(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::size_t pos) {
    const std::size_t take = std::min(kDescriptorBytes - descriptor_.size(), bytes.size() - pos);
    descriptor_.append(AsChars(bytes.subspan(pos, take)));
    pos += take;
    if (descriptor_.size() < kDescriptorBytes) return pos;
    Member &m = *member_;
    const std::uint64_t start = m.dataStart + m.consumed;
    const bool signed_ = descriptor_.starts_with(kDescriptorSignature);
    const std::size_t at = signed_ ? 4 : 0;
    const bool whole = ReadLe32(descriptor_, at) == Crc(m) &&
                       ReadLe32(descriptor_, at + 4) == static_cast<std::uint32_t>(m.consumed) &&
                       ReadLe32(descriptor_, at + 8) == static_cast<std::uint32_t>(Out(m));
    const std::uint64_t end = start + (signed_ ? 16 : 12);
    Claim(start, end);
    FinishMember(whole, end);
    EndMember(end, end);
    if (!signed_) {
      // The last four bytes were not the descriptor's: most likely the next header's signature.
      const std::string replay = descriptor_.substr(12);
      Process(offset + pos - replay.size(),
              std::span(reinterpret_cast<const std::uint8_t *>(replay.data()), replay.size()));
    }
    return pos;
  }

  std::uint32_t Crc(const Member &m) const { return m.inflater ? m.inflater->crc() : m.storedCrc; }
  std::uint64_t Out(const Member &m) const { return m.inflater ? m.inflater->totalOut() : m.storedOut; }

  void FinishMember(bool whole, std::uint64_t end) {
    Member &m = *member_;
    if (m.text) {
      m.text->Finish();
      if (auto kind = m.text->KindSeen()) run_->seenKind = kind;
      if (!whole || m.capped) run_->broken = true;
    }
    run_->end = std::max(run_->end, end);
  }

  void MemberBroke(std::uint64_t at) { FinishMember(false, at); }

  // The member is done with; the next one of the archive may start in [floor, ceil].
  void EndMember(std::uint64_t floor, std::uint64_t ceil) {
    member_.reset();
    run_->nextFloor = floor;
    run_->nextCeil = ceil;
    mode_ = Mode::kSearch;
    finder_.Forget();
  }

  void EndRun() {
    if (!run_) return;
    if (run_->id) {
      DocumentSummary summary;
      summary.offset = run_->start;
      summary.end = run_->end;
      summary.kind = run_->Kind();
      summary.state = run_->broken ? DocumentState::kPartial : DocumentState::kComplete;
      sink_.DocumentEnded(*run_->id, summary);
    }
    run_.reset();
  }

  // A hole, or the end of the disk: whatever was open breaks at `at`.
  void Break(std::uint64_t at) {
    if (member_) {
      MemberBroke(at);
      member_.reset();
    }
    header_.clear();
    fixed_.reset();
    descriptor_.clear();
    mode_ = Mode::kSearch;
    finder_.Forget();
    EndRun();
  }

  void Claim(std::uint64_t from, std::uint64_t to) {
    if (from >= to) return;
    if (from == claimTo_ && claimFrom_ < claimTo_) {
      claimTo_ = to;
      return;
    }
    FlushClaim();
    claimFrom_ = from;
    claimTo_ = to;
  }

  void FlushClaim() {
    if (claimFrom_ < claimTo_) sink_.Claimed(claimFrom_, claimTo_);
    claimFrom_ = claimTo_ = 0;
  }

  DocumentSink &sink_;
  DocumentLines lines_;
  SignatureFinder finder_;
  SignatureFinder directoryFinder_;
  Mode mode_ = Mode::kSearch;
  bool fed_ = false;
  std::uint64_t streamEnd_ = 0;
  std::string header_;
  std::uint64_t headerOffset_ = 0;
  std::optional<ZipLocalHeader> fixed_;
  std::string descriptor_;
  std::unique_ptr<Member> member_;
  std::optional<Run> run_;
  std::uint64_t claimFrom_ = 0;
  std::uint64_t claimTo_ = 0;
};

}  // namespace

std::unique_ptr<DocumentScanner> MakeZipScanner(DocumentSink &sink) { return std::make_unique<ZipScanner>(sink); }

}  // namespace orlamo::documents
