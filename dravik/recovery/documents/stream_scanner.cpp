/*
 * Drives a subclass through the disk's bytes. While no document is open, NextCandidate and MatchAt
 * look for a start; Open, Consume and Close then follow the document until it ends, or a hole or
 * Finish cuts it. The last lookahead-1 idle bytes are carried, along with the byte before them. A
 * signature split by a chunk edge is then told once the next chunk's head is joined to them.
 */
#include "dravik/recovery/documents/stream_scanner.h"

#include <algorithm>

namespace orlamo::documents {

StreamScanner::StreamScanner(DocumentSink &sink, std::size_t lookahead, bool claims)
    : sink_(sink), lookahead_(lookahead), claims_(claims) {}

void StreamScanner::Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  // A chunk that does not follow the last is a hole. The open document is cut where the bytes
  // stopped, and the carry, which no longer borders the chunk, is dropped.
  if (fed_ && offset != next_) {
    if (open_) Close(next_, Break::kHole);
    open_ = false;
    carry_.clear();
    carryBefore_ = -1;
  }
  const int lastByte = fed_ && offset == next_ ? lastByte_ : -1;
  fed_ = true;
  next_ = offset + bytes.size();
  if (bytes.empty()) return;
  lastByte_ = bytes.back();
  if (!open_ && !carry_.empty()) SearchCarry(bytes);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (open_) {
      const Step step = Take(offset + pos, bytes.subspan(pos));
      // Stepping one byte when Consume takes nothing and the document goes on keeps the loop
      // moving.
      pos += step.used == 0 && !step.ended ? 1 : step.used;
      continue;
    }
    const std::size_t start = FindStart(bytes, pos, offset, lastByte);
    if (start == bytes.size()) {
      KeepCarry(bytes, pos);
      break;
    }
    Start(offset + start);
    pos = start;
  }
}

void StreamScanner::Finish() {
  if (open_) Close(next_, Break::kFinish);
  open_ = false;
  carry_.clear();
  carryBefore_ = -1;
}

// The carry's undecided signatures, told with the head of the new chunk.
void StreamScanner::SearchCarry(std::span<const std::uint8_t> bytes) {
  joint_.assign(carry_.begin(), carry_.end());
  joint_.insert(joint_.end(), bytes.begin(), bytes.begin() + std::min(bytes.size(), lookahead_));
  const std::uint64_t jointOffset = next_ - bytes.size() - carry_.size();
  const std::span<const std::uint8_t> joint(joint_);
  std::size_t at = NextCandidate(joint, 0, jointOffset, carryBefore_);
  // Only starts inside the carry are tried; starts in the chunk are left to FindStart.
  while (at < carry_.size()) {
    if (MatchAt(joint.subspan(at)) == Match::kYes) {
      Start(jointOffset + at);
      // Only the carried bytes go to Take; the chunk's own bytes follow from position 0 in Feed's
      // loop, now that a document is open.
      const std::size_t held = carry_.size() - at;
      carry_.clear();
      Take(jointOffset + at, joint.subspan(at, held));
      return;
    }
    at = NextCandidate(joint, at + 1, jointOffset, carryBefore_);
  }
}

std::size_t StreamScanner::FindStart(std::span<const std::uint8_t> bytes, std::size_t from, std::uint64_t offset,
                                     int before) const {
  std::size_t at = NextCandidate(bytes, from, offset, before);
  while (at < bytes.size()) {
    if (MatchAt(bytes.subspan(at)) == Match::kYes) return at;
    at = NextCandidate(bytes, at + 1, offset, before);
  }
  return bytes.size();
}

void StreamScanner::Start(std::uint64_t offset) {
  open_ = true;
  claimedTo_ = offset;
  Open(offset);
}

StreamScanner::Step StreamScanner::Take(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  const Step step = Consume(offset, bytes);
  const std::uint64_t claimEnd = step.ended ? step.end : offset + step.used;
  // Claims only move forward from claimedTo_, which Start sets to the document's first byte, so no
  // byte is claimed twice.
  if (claimEnd > claimedTo_) {
    if (claims_) sink_.Claimed(claimedTo_, claimEnd);
    claimedTo_ = claimEnd;
  }
  if (step.ended) open_ = false;
  return step;
}

// Keeps the last bytes fed while idle, which may hold the head of a
// signature whose tail is in the next chunk.
void StreamScanner::KeepCarry(std::span<const std::uint8_t> bytes, std::size_t from) {
  // With lookahead 5, four bytes are kept. A 10-byte tail fed from 0 keeps bytes 6 to 9, with byte
  // 5 as carryBefore_.
  const std::size_t keep = lookahead_ - 1;
  // Bytes before `from` went to a document, so the old carry no longer borders the tail.
  if (from > 0) {
    carry_.clear();
    carryBefore_ = bytes[from - 1];
  }
  const std::span<const std::uint8_t> tail = bytes.subspan(from);
  if (tail.size() >= keep) {
    const std::size_t cut = tail.size() - keep;
    if (cut > 0) {
      carryBefore_ = tail[cut - 1];
    } else if (!carry_.empty()) {
      carryBefore_ = carry_.back();
    }
    carry_.assign(tail.begin() + cut, tail.end());
    return;
  }
  carry_.insert(carry_.end(), tail.begin(), tail.end());
  if (carry_.size() > keep) {
    const std::size_t cut = carry_.size() - keep;
    carryBefore_ = carry_[cut - 1];
    carry_.erase(carry_.begin(), carry_.begin() + cut);
  }
}

}  // namespace orlamo::documents
