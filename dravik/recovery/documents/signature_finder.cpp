/*
 * Finds the signature in a stream of chunks with memchr and memcmp. The last bytes of each chunk,
 * fewer than the signature's length, are kept as a tail. The next call joins that tail with its
 * first bytes, so a signature that straddles the edge is still found. A call that does not go on
 * where the tail ends drops it.
 */
#include "dravik/recovery/documents/signature_finder.h"

#include <algorithm>
#include <cstring>

namespace orlamo::documents {

SignatureFinder::SignatureFinder(std::string_view signature) : signature_(signature) {}

std::optional<SignatureFinder::Match> SignatureFinder::Find(std::uint64_t offset, std::span<const std::uint8_t> chunk,
                                                            std::size_t from) {
  // The tail is used only when it ends exactly where this call starts looking; otherwise bytes
  // were skipped, and a match joined across them would be false.
  if (!tail_.empty() && tailOffset_ + tail_.size() == offset + from) {
    if (auto match = FindInTail(offset, chunk, from)) return match;
  } else {
    tail_.clear();
  }
  const std::size_t length = signature_.size();
  const auto first = static_cast<std::uint8_t>(signature_[0]);
  const std::uint8_t *data = chunk.data();
  std::size_t at = from;
  while (at + length <= chunk.size()) {
    // Only positions where a whole signature still fits in the chunk are searched; the last
    // length-1 bytes are left to KeepTail.
    const void *hit = std::memchr(data + at, first, chunk.size() - length + 1 - at);
    if (hit == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t *>(hit) - data);
    if (std::memcmp(data + at, signature_.data(), length) == 0) {
      tail_.clear();
      return Match{offset + at, std::string(), at};
    }
    ++at;
  }
  KeepTail(offset, chunk, from);
  return std::nullopt;
}

std::optional<SignatureFinder::Match> SignatureFinder::FindInTail(std::uint64_t, std::span<const std::uint8_t> chunk,
                                                                  std::size_t from) {
  std::string joined = tail_;
  const std::size_t borrowed = std::min(chunk.size() - from, signature_.size() - 1);
  joined.append(reinterpret_cast<const char *>(chunk.data() + from), borrowed);
  // Only starts inside the tail are tried; starts in the chunk are left to Find's loop. With
  // "{\rtf", tail "ab{\" at 100 and chunk "rtf" at 104, start 2 matches at 102, carrying "{\".
  for (std::size_t start = 0; start < tail_.size(); ++start) {
    if (start + signature_.size() > joined.size()) break;
    if (joined.compare(start, signature_.size(), signature_) == 0) {
      Match match{tailOffset_ + start, tail_.substr(start), from};
      tail_.clear();
      return match;
    }
  }
  // Too few new bytes to tell: the tail grows by them and is looked at again with the next chunk.
  if (chunk.size() - from < signature_.size() - 1) {
    tail_ = joined;
    // tailOffset_ moves up by as many bytes as are dropped, so it stays the disk offset of
    // tail_[0].
    const std::size_t keep = std::min(tail_.size(), signature_.size() - 1);
    tailOffset_ += tail_.size() - keep;
    tail_.erase(0, tail_.size() - keep);
    return std::nullopt;
  }
  tail_.clear();
  return std::nullopt;
}

void SignatureFinder::KeepTail(std::uint64_t offset, std::span<const std::uint8_t> chunk, std::size_t from) {
  if (!tail_.empty()) return;  // kept by FindInTail, the chunk being shorter than the signature
  const std::size_t available = chunk.size() - from;
  const std::size_t keep = std::min(available, signature_.size() - 1);
  tail_.assign(reinterpret_cast<const char *>(chunk.data() + chunk.size() - keep), keep);
  tailOffset_ = offset + chunk.size() - keep;
}

}  // namespace orlamo::documents
