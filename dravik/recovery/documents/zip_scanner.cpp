#include "dravik/recovery/documents/zip_scanner.h"

#include <zlib.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

#include "dravik/recovery/documents/document_lines.h"
#include "dravik/recovery/documents/part_kind.h"
#include "dravik/recovery/documents/part_text_factory.h"
#include "dravik/recovery/documents/plausible_text.h"
#include "dravik/recovery/documents/raw_inflater.h"
#include "dravik/recovery/documents/signature_finder.h"
#include "dravik/recovery/documents/split_member_joiner.h"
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
// A joinable member's output is given to its part only once this many more
// cluster boundaries have passed without the output going wrong: junk after a
// fragment's end may inflate to text-like output for a while before it shows.
constexpr std::size_t kKeptBoundaries = 4;
constexpr int kMaxReplayDepth = 8;
// Text a member must have given before its break for its continuation to
// be looked for: a paragraph's worth.
constexpr std::uint64_t kLeastTextBeforeSplit = 512;
// "application/vnd.oasis.opendocument.presentation" and a little more.
constexpr std::size_t kMaxMimetypeBytes = 80;

std::string_view AsChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

bool IsOfficeXml(PartKind kind) {
  return kind != PartKind::kXhtml && kind != PartKind::kPlainText && kind != PartKind::kOtherXml;
}

std::uint64_t OutputCap(std::uint64_t compressed) {
  return std::clamp(compressed * kOutputRatio, kMinOutputCap, kMaxOutputCap);
}

class ZipScanner final : public DocumentScanner {
 public:
  explicit ZipScanner(DocumentSink &sink)
      : sink_(sink), finder_(kLocalSignature), directoryFinder_(kDirectorySignature) {}

  void Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    if (fed_ && offset != streamEnd_) Break(streamEnd_, true);
    fed_ = true;
    streamEnd_ = offset + bytes.size();
    // Before the archive's own reading, so that a member joined in this chunk has its archive back when the
    // next member's header comes.
    FeedSplit(offset, bytes);
    Process(offset, bytes);
    if (mode_ == Mode::kSearch && run_ && streamEnd_ >= run_->nextCeil + kLocalSignature.size()) EndRun();
    const bool headerAtJoinedEnd = mode_ == Mode::kHeader && joined_ && headerOffset_ == joined_->nextFloor;
    if (joined_ && !headerAtJoinedEnd && streamEnd_ >= joined_->nextCeil + kLocalSignature.size()) EndJoined();
    FlushClaim();
  }

  void Finish() override {
    Break(streamEnd_, false);
    if (split_) GiveUpSplit();
    EndJoined();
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
    bool reassembled = false;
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
    std::unique_ptr<DocumentLines> lines;
    std::unique_ptr<PartText> text;
    std::unique_ptr<RawInflater> inflater;
    std::uint32_t storedCrc = 0;
    std::uint64_t storedOut = 0;
    bool capped = false;
    bool captureMimetype = false;
    std::string mimetype;
    // A text member whose header gave its sizes can be joined if its data turns out split: its inflate state at
    // the last few cluster boundaries, the output after each held back, and the input since the earliest.
    struct Boundary {
      std::unique_ptr<RawInflater> state;
      std::uint64_t at = 0;
      std::uint64_t consumed = 0;
      PlausibleText check;
      std::string output;  // from this boundary to the next
    };
    bool joinable = false;
    std::deque<Boundary> boundaries;
    std::string input;
    PlausibleText check;
    bool garbled = false;
    std::uint64_t plausible = 0;  // output that looked like the part's text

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
      // A split set aside by this step may find its continuation in the rest of the chunk.
      if (split_) FeedSplit(offset + pos, bytes.subspan(pos));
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
  // False headers nested in each other's names could go thousands deep, each holding its bytes; past a few
  // levels the bytes are passed over instead.
  void Reject() {
    const std::string replay = replayDepth_ < kMaxReplayDepth ? header_.substr(1) : std::string();
    const std::uint64_t replayOffset = headerOffset_ + 1;
    header_.clear();
    fixed_.reset();
    mode_ = Mode::kSearch;
    finder_.Forget();
    ++replayDepth_;
    Process(replayOffset, std::span(reinterpret_cast<const std::uint8_t *>(replay.data()), replay.size()));
    --replayDepth_;
  }

  void BeginMember(std::uint64_t dataStart) {
    auto member = std::make_unique<Member>();
    member->header = std::move(*fixed_);
    member->headerOffset = headerOffset_;
    member->dataStart = dataStart;
    fixed_.reset();
    header_.clear();
    if (split_ && headerOffset_ == split_->member->DataEnd()) ResumeSplitInPlace();
    if (joined_ && headerOffset_ == joined_->nextFloor) {
      EndRun();
      run_ = std::move(joined_);
      joined_.reset();
    }
    if (!run_ || headerOffset_ < run_->nextFloor || headerOffset_ > run_->nextCeil) {
      EndRun();
      run_ = Run{};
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
      m.lines = std::make_unique<DocumentLines>(sink_);
      m.lines->SetDocument(*run_->id);
      m.text = MakePartText(part, *m.lines);
    }
    // A deflated member is inflated when its text is wanted or when only its stream's end tells where it ends.
    m.read = m.text != nullptr || (h.method == 8 && h.sizesLater()) || m.captureMimetype;
    if (m.read && h.method == 8) m.inflater = std::make_unique<RawInflater>();
    m.joinable = m.text && m.inflater && !h.sizesLater();
    m.check = PlausibleText(IsOfficeXml(part));
    mode_ = Mode::kData;
    if (!h.sizesLater() && h.compressedSize == 0) DataEnded();
  }

  void OpenDocument() {
    if (run_->id) return;
    run_->id = sink_.DocumentStarted(run_->start, run_->Kind());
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

  // A joinable member is inflated one cluster at a time, its state kept at each boundary.
  std::size_t Inflate(std::uint64_t at, std::span<const std::uint8_t> piece) {
    std::size_t done = 0;
    for (;;) {
      std::span<const std::uint8_t> part = piece.subspan(done);
      const bool joinable = member_->joinable;
      if (joinable) {
        part = part.first(std::min<std::uint64_t>(part.size(), kClusterBytes - (at + done) % kClusterBytes));
      }
      const auto [consumed, going] = InflatePart(at + done, part);
      done += consumed;
      if (going && joinable && (at + done) % kClusterBytes == 0) KeepBoundary(at + done);
      if (!going || done == piece.size()) return done;
    }
  }

  void KeepBoundary(std::uint64_t at) {
    Member &m = *member_;
    m.boundaries.push_back({m.inflater->Clone(), at, m.consumed, m.check, {}});
    if (m.boundaries.size() <= kKeptBoundaries) return;
    const std::uint64_t oldestAt = m.boundaries.front().at;
    if (!m.boundaries.front().output.empty()) m.text->Feed(m.boundaries.front().output);
    m.boundaries.pop_front();
    m.input.erase(0, m.boundaries.front().at - oldestAt);
  }

  // False when a joinable member's output stops being text: its data went on into another file's clusters.
  bool Deliver(Member &m, std::string_view out) {
    if (!m.text) return true;
    if (!m.joinable) {
      m.text->Feed(out);
      return true;
    }
    // Before the first boundary a split could not be joined, so there is nothing to watch for.
    if (m.boundaries.empty()) {
      m.text->Feed(out);
      if (m.check.Take(out)) m.plausible += out.size();
      return true;
    }
    if (!m.check.Take(out)) {
      m.garbled = true;
      return false;
    }
    m.plausible += out.size();
    m.boundaries.back().output += out;
    return true;
  }

  // Inflates one piece; the second value is false once the member is done with.
  std::pair<std::size_t, bool> InflatePart(std::uint64_t at, std::span<const std::uint8_t> piece) {
    Member &m = *member_;
    const auto step = m.inflater->Inflate(piece, [&](std::string_view out) {
      const std::uint64_t cap = OutputCap(m.header.sizesLater() ? m.inflater->inputTaken() : m.header.compressedSize);
      const std::uint64_t before = m.inflater->totalOut() - out.size();
      if (before + out.size() > cap) {
        if (before < cap) Deliver(m, out.substr(0, cap - before));
        m.capped = true;
        return false;
      }
      return Deliver(m, out);
    });
    m.consumed += step.consumed;
    if (m.joinable && !m.boundaries.empty()) m.input.append(AsChars(piece.first(step.consumed)));
    Claim(at, at + step.consumed);
    const std::uint64_t stop = at + step.consumed;
    switch (step.status) {
      case RawInflater::Status::kMore:
        if (!m.header.sizesLater() && m.consumed == m.header.compressedSize) {
          MemberBroke(stop);  // the stream goes on past the size its header gave
          EndMember(m.DataEnd(), m.DataEnd());
          return {step.consumed, false};
        }
        return {step.consumed, true};
      case RawInflater::Status::kEnd:
        DataEnded();
        return {step.consumed, false};
      case RawInflater::Status::kError:
      case RawInflater::Status::kStopped:
        if ((step.status == RawInflater::Status::kError || m.garbled) && CanSplit()) {
          StartSplit(stop);
          return {step.consumed, false};
        }
        MemberBroke(stop);
        if (m.header.sizesLater()) {
          EndMember(stop, stop + kResyncWindow);
        } else {
          EndMember(m.DataEnd(), m.DataEnd());
        }
        return {step.consumed, false};
    }
    return {step.consumed, false};
  }

  // Only a member that gave text before its break is worth the search: a
  // forged header over random bytes or a bomb of zeros garbles at once.
  bool CanSplit() const {
    return !split_ && member_ && member_->joinable && !member_->boundaries.empty() && !member_->capped &&
           member_->plausible >= kLeastTextBeforeSplit;
  }

  // The member's data broke at `at`: it is set aside, with its archive, while later clusters are tried as
  // the place its data goes on. Meanwhile other archives are read as always.
  void StartSplit(std::uint64_t at) {
    Member &m = *member_;
    std::vector<SplitMemberJoiner::Start> starts;
    for (Member::Boundary &boundary : m.boundaries) {
      starts.push_back(
          {std::move(boundary.state), boundary.at, m.header.compressedSize - boundary.consumed, boundary.check});
    }
    split_ = std::make_unique<PendingSplit>();
    split_->joiner = std::make_unique<SplitMemberJoiner>(std::move(starts), m.header.crc, m.header.uncompressedSize);
    split_->breakAt = at;
    const std::uint64_t inputAt = m.boundaries.front().at;
    const std::string input = std::move(m.input);
    split_->member = std::move(member_);
    split_->run = std::move(*run_);
    run_.reset();
    mode_ = Mode::kSearch;
    finder_.Forget();
    // The continuation may start in a cluster already passed, after the fragment's true end.
    FeedSplit(inputAt, std::span(reinterpret_cast<const std::uint8_t *>(input.data()), input.size()));
  }

  // Bytes the joiner has had already are not given again.
  void FeedSplit(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (!split_ || offset + bytes.size() <= split_->fedEnd) return;
    if (offset < split_->fedEnd) {
      bytes = bytes.subspan(split_->fedEnd - offset);
      offset = split_->fedEnd;
    }
    split_->fedEnd = offset + bytes.size();
    switch (split_->joiner->Feed(offset, bytes)) {
      case SplitMemberJoiner::Verdict::kWaiting:
        return;
      case SplitMemberJoiner::Verdict::kJoined:
        JoinSplit();
        return;
      case SplitMemberJoiner::Verdict::kGaveUp:
        GiveUpSplit();
        return;
    }
  }

  void JoinSplit() {
    std::unique_ptr<PendingSplit> split = std::move(split_);
    const SplitMemberJoiner &joiner = *split->joiner;
    Member &m = *split->member;
    for (std::size_t i = 0; i < joiner.startIndex(); ++i) m.text->Feed(m.boundaries[i].output);
    m.text->Feed(joiner.text());
    m.text->Finish();
    Run &run = split->run;
    if (auto kind = m.text->KindSeen()) run.seenKind = kind;
    run.reassembled = true;
    run.end = std::max(run.end, joiner.continuationEnd());
    Claim(joiner.continuationStart(), joiner.continuationEnd());
    // The archive may go on after the joined member: its next header would follow the continuation.
    EndJoined();
    joined_ = std::move(run);
    joined_->nextFloor = joined_->nextCeil = joiner.continuationEnd();
  }

  void EndJoined() {
    if (joined_) EndRun(*joined_);
    joined_.reset();
  }

  // The data of the member set aside went on in place after all (damaged, not split): the next header sits where
  // its header's size says. The archive goes on with it.
  void ResumeSplitInPlace() {
    std::unique_ptr<PendingSplit> split = std::move(split_);
    Member &m = *split->member;
    for (const Member::Boundary &boundary : m.boundaries) m.text->Feed(boundary.output);
    m.text->Finish();
    EndRun();
    run_ = std::move(split->run);
    run_->broken = true;
    run_->end = std::max(run_->end, split->breakAt);
    run_->nextFloor = run_->nextCeil = m.DataEnd();
  }

  void GiveUpSplit() {
    std::unique_ptr<PendingSplit> split = std::move(split_);
    Member &m = *split->member;
    for (const Member::Boundary &boundary : m.boundaries) m.text->Feed(boundary.output);
    m.text->Finish();
    split->run.broken = true;
    split->run.end = std::max(split->run.end, split->breakAt);
    EndRun(split->run);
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
      for (Member::Boundary &boundary : m.boundaries) m.text->Feed(boundary.output);
      m.boundaries.clear();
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
    EndRun(*run_);
    run_.reset();
  }

  void EndRun(const Run &run) {
    if (!run.id) return;
    DocumentSummary summary;
    summary.offset = run.start;
    summary.end = run.end;
    summary.kind = run.Kind();
    summary.state = run.broken        ? DocumentState::kPartial
                    : run.reassembled ? DocumentState::kReassembled
                                      : DocumentState::kComplete;
    sink_.DocumentEnded(*run.id, summary);
  }

  // A hole, or the end of the disk: whatever was open breaks at `at`.
  void Break(std::uint64_t at, bool hole) {
    if (hole && mode_ == Mode::kData && CanSplit()) StartSplit(at);
    EndJoined();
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

  struct PendingSplit {
    std::unique_ptr<Member> member;
    Run run;
    std::unique_ptr<SplitMemberJoiner> joiner;
    std::uint64_t breakAt = 0;
    std::uint64_t fedEnd = 0;
  };

  DocumentSink &sink_;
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
  std::unique_ptr<PendingSplit> split_;
  int replayDepth_ = 0;
  // The archive of a joined member, waiting for its next header right after the continuation.
  std::optional<Run> joined_;
  std::uint64_t claimFrom_ = 0;
  std::uint64_t claimTo_ = 0;
};

}  // namespace

std::unique_ptr<DocumentScanner> MakeZipScanner(DocumentSink &sink) { return std::make_unique<ZipScanner>(sink); }

}  // namespace orlamo::documents
