#pragma once
// Puts a deflated zip member back together when its data was split: the
// file was stored in two fragments and the disk holds other clusters between
// them. From the inflate state where the first fragment may have ended, each
// later cluster start is tried as the place where the data goes on; a try
// dies at the first inflate error or output that does not look like the
// part's text, and one is taken only when the member then ends at the
// compressed size its header gave, with the CRC-32 and size of the header.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dravik/recovery/documents/plausible_text.h"
#include "dravik/recovery/documents/raw_inflater.h"

namespace orlamo::documents {

// Files are laid out in clusters, so a fragment ends, and the next begins,
// at a multiple of the cluster size from the start of the partition. 4096
// bytes is the cluster of nearly every file system of today's disks; trying
// every 512-byte sector would mean eight times the candidates for the rare
// volume with smaller clusters. Partitions start at a multiple of 1 MiB, so
// disk offsets and partition offsets agree on these boundaries.
inline constexpr std::uint64_t kClusterBytes = 4096;

class SplitMemberJoiner {
 public:
  // A cluster boundary where the first fragment may have ended.
  struct Start {
    std::unique_ptr<RawInflater> state;  // the inflate state there
    std::uint64_t at = 0;
    std::uint64_t compressedLeft = 0;  // the member's compressed bytes still to come from there
    PlausibleText check;
  };

  enum class Verdict { kWaiting, kJoined, kGaveUp };

  // `crc` and `size` are the whole member's, from its header.
  SplitMemberJoiner(std::vector<Start> starts, std::uint32_t crc, std::uint64_t size);

  // The bytes of the disk in order from the earliest start on, as the scanner
  // gets them; a chunk that does not follow the last (a hole) ends every try
  // under way.
  Verdict Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Once joined: which start it went on from, where the rest of the data was
  // found, and what that rest inflated to.
  std::size_t startIndex() const { return joined_.startIndex; }
  std::uint64_t continuationStart() const { return joined_.start; }
  std::uint64_t continuationEnd() const { return joined_.start + joined_.taken; }
  const std::string &text() const { return joined_.output; }

 private:
  struct Candidate {
    std::size_t startIndex = 0;
    std::uint64_t start = 0;
    std::unique_ptr<RawInflater> inflater;
    PlausibleText check;
    std::uint64_t taken = 0;
    std::string output;
    bool dead = false;
  };

  void Spawn(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  void FeedCandidate(Candidate &candidate, std::span<const std::uint8_t> bytes);
  void Bury();

  std::vector<Start> starts_;
  std::uint32_t crc_;
  std::uint64_t size_;
  std::uint64_t windowEnd_ = 0;
  std::vector<Candidate> candidates_;
  std::uint64_t nextOffset_ = 0;
  bool fed_ = false;
  std::uint64_t work_ = 0;
  std::uint64_t buffered_ = 0;
  bool joined_flag_ = false;
  Candidate joined_;
};

}  // namespace orlamo::documents
