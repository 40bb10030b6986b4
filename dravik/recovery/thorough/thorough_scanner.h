#pragma once
// Reads a disk as text runs rather than sectors: bytes go in chunk by chunk
// with their disk offset, kept runs come out through a RunSink. Any chunk
// size gives the same runs; a chunk that does not follow the one before
// (a hole left by a bad stretch) ends every open run first.

#include <cstdint>
#include <optional>
#include <vector>

#include "dravik/recovery/thorough/eight_bit_piece.h"
#include "dravik/recovery/thorough/run_sink.h"
#include "dravik/recovery/thorough/structure_sector.h"
#include "dravik/recovery/thorough/wide_candidates.h"
#include "dravik/recovery/thorough/wide_run.h"

namespace orlamo::thorough {

class ThoroughScanner {
 public:
  explicit ThoroughScanner(RunSink &sink) : piece_(sink), wideRun_(sink) {}

  void Feed(std::uint64_t offset, const std::uint8_t *bytes, std::size_t length);
  // Ends every run at the end of what was fed.
  void Finish();

 private:
  struct WideState {
    bool active = false;
    std::uint64_t id = 0;
    bool kept = false;
    std::uint64_t runStart = 0;
  };

  void TakeSector();
  void Advance(bool final);
  void Classify(bool final);
  void ClassifyBytes(std::size_t from, std::size_t stop);
  void MarkUtf8Sequence(std::size_t i, std::size_t stop, std::size_t size);
  void ExamineUnits(bool final);
  void Settle(std::uint64_t limit, bool final);
  bool SettleWide(std::uint64_t abs, std::uint64_t limit);
  std::size_t AddPlainUnits(std::uint64_t abs, std::uint64_t stop, bool bigEndian);
  void EnterWide(std::uint64_t abs, std::uint64_t id);
  void LeaveWide(std::uint64_t end);
  void SettleByte(std::size_t j);
  void SettlePlain(std::size_t from, std::size_t to);
  std::size_t SkipHopelessPiece(std::size_t j, std::size_t to) const;
  void EndPiece(std::uint64_t abs, std::size_t j);
  bool Utf8MarkAt(std::size_t j) const;
  std::uint16_t UnitAt(std::size_t j, bool bigEndian) const;
  void Compact();
  void Reset();

  std::size_t Index(std::uint64_t abs) const { return static_cast<std::size_t>(abs - base_); }

  // Bytes of a sector still being gathered.
  std::uint8_t sector_[kSectorBytes];
  std::size_t sectorFill_ = 0;
  std::uint64_t next_ = 0;  // disk offset the next chunk should start at
  bool started_ = false;

  // The window: bytes from disk offset base_ on, as read (structure sectors
  // as zeros), and their classes up to classified_.
  std::vector<std::uint8_t> raw_;
  std::vector<std::uint8_t> classes_;
  std::uint64_t base_ = 0;
  std::size_t classified_ = 0;
  std::size_t text8Done_ = 0;
  std::size_t utf8Until_ = 0;
  std::size_t unitsDone_ = 0;
  std::size_t settled_ = 0;

  WideCandidates candidates_;
  std::optional<WideCandidates::Owned> nextWide_;
  std::uint64_t nextWideValidBefore_ = 0;
  WideState wide_;

  EightBitPiece piece_;
  bool gapPending_ = false;
  std::uint64_t gapAt_ = 0;
  WideRun wideRun_;
};

}  // namespace orlamo::thorough
