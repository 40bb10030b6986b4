#include "platform/direct_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orlamo {
namespace {

// Widened requests are cut into pieces of this size.
constexpr std::size_t kBounceSize = std::size_t{1} << 20;

}  // namespace

DirectReader::DirectReader(ReadChannel &channel, std::size_t alignment, bool direct)
    : channel_(channel), alignment_(std::clamp<std::size_t>(alignment, 512, kWidestAlignment)), direct_(direct) {}

ReadOutcome DirectReader::ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) {
  for (;;) {
    if (!direct_) return channel_.Buffered(offset, buffer, length);
    const bool aligned = IsAligned(offset, buffer, length);
    ReadOutcome out = aligned ? channel_.Direct(offset, buffer, length) : ReadWidened(offset, buffer, length);
    if (out.error == EINVAL && out.bytes == 0) {
      if (!Widen()) direct_ = false;
      continue;
    }
    if (!aligned && out.error != 0 && out.bytes < length) {
      // The widened read may have failed on a sector next to the span that
      // was not asked for: ask for exactly the rest of the span, through
      // the page cache, which takes any alignment.
      const ReadOutcome exact = channel_.Buffered(offset + out.bytes, buffer + out.bytes, length - out.bytes);
      out.bytes += exact.bytes;
      out.error = exact.error;
    }
    return out;
  }
}

bool DirectReader::IsAligned(std::uint64_t offset, const std::uint8_t *buffer, std::size_t length) const {
  return offset % alignment_ == 0 && length % alignment_ == 0 &&
         reinterpret_cast<std::uintptr_t>(buffer) % alignment_ == 0;
}

// Reads the aligned span around the request and copies the asked part out.
ReadOutcome DirectReader::ReadWidened(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) {
  if (bounce_.size() == 0) bounce_ = AlignedBuffer(kBounceSize);
  ReadOutcome out;
  while (out.bytes < length) {
    const std::uint64_t want = offset + out.bytes;
    const std::uint64_t start = want / alignment_ * alignment_;
    const auto skip = static_cast<std::size_t>(want - start);
    const std::size_t rest = length - out.bytes;
    const std::size_t span = std::min(kBounceSize, (skip + rest + alignment_ - 1) / alignment_ * alignment_);
    const ReadOutcome got = channel_.Direct(start, bounce_.data(), span);
    const std::size_t usable = got.bytes > skip ? std::min(got.bytes - skip, rest) : 0;
    std::memcpy(buffer + out.bytes, bounce_.data() + skip, usable);
    out.bytes += usable;
    if (got.bytes < span) {
      out.error = out.bytes == length ? 0 : got.error;
      return out;
    }
  }
  return out;
}

bool DirectReader::Widen() {
  if (alignment_ >= kWidestAlignment) return false;
  alignment_ = kWidestAlignment;
  return true;
}

}  // namespace orlamo
