/*
 * Wraps a zlib inflate stream for raw deflate. Each 64 KiB of output goes to a callback while a
 * running CRC-32 and the input and output counts are kept. Clone duplicates the stream so decoding
 * can branch from one point.
 */
#include "dravik/recovery/documents/raw_inflater.h"

#include <array>

namespace orlamo::documents {
namespace {

constexpr std::size_t kOutputBytes = 64 * 1024;

}  // namespace

RawInflater::RawInflater() {
  // Negative window bits select raw deflate, with no header or trailer.
  ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
  crc_ = static_cast<std::uint32_t>(crc32(0, Z_NULL, 0));
}

RawInflater::~RawInflater() {
  if (ready_) inflateEnd(&stream_);
}

std::unique_ptr<RawInflater> RawInflater::Clone() const {
  auto copy = std::make_unique<RawInflater>();
  // inflateCopy needs a target that is not initialized, so the fresh stream is ended first; a
  // failed copy leaves the clone not ready.
  if (copy->ready_) inflateEnd(&copy->stream_);
  copy->ready_ = ready_ && inflateCopy(&copy->stream_, const_cast<z_stream *>(&stream_)) == Z_OK;
  copy->crc_ = crc_;
  copy->totalIn_ = totalIn_;
  copy->totalOut_ = totalOut_;
  return copy;
}

RawInflater::Step RawInflater::Inflate(std::span<const std::uint8_t> input, const Output &output) {
  if (!ready_) return {0, Status::kError};
  // One buffer for all inflaters of a thread: the output goes straight on to the receiver.
  thread_local std::array<Bytef, kOutputBytes> buffer;
  stream_.next_in = const_cast<Bytef *>(input.data());
  stream_.avail_in = static_cast<uInt>(input.size());
  // Lets inputTaken count the bytes inflate has taken while the callback runs.
  pendingInput_ = input.size();
  const auto done = [&](Status status) {
    const std::size_t consumed = input.size() - stream_.avail_in;
    totalIn_ += consumed;
    pendingInput_ = 0;
    return Step{consumed, status};
  };
  for (;;) {
    stream_.next_out = buffer.data();
    stream_.avail_out = static_cast<uInt>(buffer.size());
    const int result = inflate(&stream_, Z_NO_FLUSH);
    const std::size_t produced = buffer.size() - stream_.avail_out;
    // The CRC and totalOut count the piece before the callback, so they include it even when the
    // callback stops.
    if (produced > 0) {
      crc_ = static_cast<std::uint32_t>(crc32(crc_, buffer.data(), static_cast<uInt>(produced)));
      totalOut_ += produced;
      if (!output(std::string_view(reinterpret_cast<const char *>(buffer.data()), produced))) {
        return done(Status::kStopped);
      }
    }
    if (result == Z_STREAM_END) return done(Status::kEnd);
    // Z_BUF_ERROR only means no progress could be made, so it is not treated as an error.
    if (result != Z_OK && result != Z_BUF_ERROR) return done(Status::kError);
    // All input taken and the output not full: nothing more comes out until more input arrives.
    if (stream_.avail_out != 0) return done(Status::kMore);
  }
}

}  // namespace orlamo::documents
