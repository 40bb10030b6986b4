#include "dravik/recovery/documents/split_member_joiner.h"

#include <algorithm>

namespace orlamo::documents {
namespace {

// The continuation is looked for this far after the fragment's end: a file
// system places a file's next fragment near the last, and 64 MiB holds
// 16384 candidate clusters.
constexpr std::uint64_t kWindowBytes = 64ull << 20;
// Tries alive at once. Nearly all die within a few hundred bytes, so few are
// ever alive; past this, later clusters are not tried until some die.
constexpr std::size_t kMaxAlive = 64;
// All tries together inflate at most this much input before the joiner gives up.
constexpr std::uint64_t kMaxWork = 8ull << 20;
// A try's output waits in memory until it is taken or dies: 8 MiB for one,
// 16 MiB for all of them.
constexpr std::uint64_t kMaxCandidateOutput = 8ull << 20;
constexpr std::uint64_t kMaxBufferedOutput = 16ull << 20;

}  // namespace

SplitMemberJoiner::SplitMemberJoiner(std::vector<Start> starts, std::uint32_t crc, std::uint64_t size)
    : starts_(std::move(starts)), crc_(crc), size_(size) {
  for (const Start &start : starts_) windowEnd_ = std::max(windowEnd_, start.at + kWindowBytes);
}

SplitMemberJoiner::Verdict SplitMemberJoiner::Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (joined_flag_) return Verdict::kJoined;
  if (offset >= windowEnd_ || work_ > kMaxWork) return Verdict::kGaveUp;
  if (fed_ && offset != nextOffset_) {
    candidates_.clear();  // a hole: the tries needed the bytes in it
    buffered_ = 0;
  }
  fed_ = true;
  nextOffset_ = offset + bytes.size();
  for (Candidate &candidate : candidates_) {
    FeedCandidate(candidate, bytes);
    if (joined_flag_) break;
  }
  if (!joined_flag_) Spawn(offset, bytes);
  if (joined_flag_) {
    candidates_.clear();
    buffered_ = 0;
    return Verdict::kJoined;
  }
  Bury();
  if (nextOffset_ >= windowEnd_ && candidates_.empty()) return Verdict::kGaveUp;
  return Verdict::kWaiting;
}

// A new try at every cluster start in the chunk, from every start the cluster lies past.
void SplitMemberJoiner::Spawn(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  std::uint64_t cluster = (offset + kClusterBytes - 1) / kClusterBytes * kClusterBytes;
  for (; cluster < offset + bytes.size() && cluster < windowEnd_; cluster += kClusterBytes) {
    for (std::size_t index = 0; index < starts_.size(); ++index) {
      const Start &start = starts_[index];
      if (cluster < start.at + kClusterBytes || !start.state) continue;
      Bury();
      if (candidates_.size() >= kMaxAlive) return;
      Candidate candidate;
      candidate.startIndex = index;
      candidate.start = cluster;
      candidate.inflater = start.state->Clone();
      candidate.check = start.check;
      FeedCandidate(candidate, bytes.subspan(cluster - offset));
      if (joined_flag_) return;
      if (!candidate.dead) candidates_.push_back(std::move(candidate));
    }
  }
}

void SplitMemberJoiner::Bury() {
  std::erase_if(candidates_, [&](const Candidate &candidate) {
    if (candidate.dead) buffered_ -= candidate.output.size();
    return candidate.dead;
  });
}

void SplitMemberJoiner::FeedCandidate(Candidate &candidate, std::span<const std::uint8_t> bytes) {
  if (candidate.dead) return;
  const std::uint64_t left = starts_[candidate.startIndex].compressedLeft - candidate.taken;
  bytes = bytes.first(std::min<std::uint64_t>(bytes.size(), left));
  work_ += bytes.size();
  const auto step = candidate.inflater->Inflate(bytes, [&](std::string_view out) {
    if (!candidate.check.Take(out) || candidate.output.size() + out.size() > kMaxCandidateOutput ||
        buffered_ + out.size() > kMaxBufferedOutput || candidate.inflater->totalOut() > size_) {
      return false;
    }
    candidate.output += out;
    buffered_ += out.size();
    return true;
  });
  candidate.taken += step.consumed;
  switch (step.status) {
    case RawInflater::Status::kMore:
      // The header's size came and the stream did not end.
      candidate.dead = candidate.taken == starts_[candidate.startIndex].compressedLeft;
      return;
    case RawInflater::Status::kEnd:
      if (candidate.taken == starts_[candidate.startIndex].compressedLeft && candidate.inflater->crc() == crc_ &&
          candidate.inflater->totalOut() == size_) {
        joined_flag_ = true;
        joined_ = std::move(candidate);
        return;
      }
      candidate.dead = true;
      return;
    case RawInflater::Status::kError:
    case RawInflater::Status::kStopped:
      candidate.dead = true;
      return;
  }
}

}  // namespace orlamo::documents
