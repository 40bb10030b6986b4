#pragma once
// A raw deflate stream (no zlib or gzip wrapper) inflated as its bytes
// arrive, with the CRC-32 and size of what came out, and a limit on it.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace orlamo::documents {

class RawInflater {
 public:
  enum class Status {
    kMore,     // every byte taken, the stream goes on
    kEnd,      // the stream ended; `consumed` counts its last byte
    kError,    // the bytes are not deflate: a damaged stream
    kStopped,  // the output went past the limit or the receiver wanted no more
  };
  struct Step {
    std::size_t consumed = 0;
    Status status = Status::kMore;
  };
  // Takes each piece of output; returns false to stop.
  using Output = std::function<bool(std::string_view)>;

  RawInflater();
  ~RawInflater();
  RawInflater(const RawInflater &) = delete;
  RawInflater &operator=(const RawInflater &) = delete;

  // A copy of the whole state (window, counts), to try more than one continuation from one point.
  std::unique_ptr<RawInflater> Clone() const;

  Step Inflate(std::span<const std::uint8_t> input, const Output &output);

  std::uint32_t crc() const { return crc_; }
  std::uint64_t totalIn() const { return totalIn_; }
  // The input taken so far, counted also while Inflate runs (for an Output deciding on a limit).
  std::uint64_t inputTaken() const { return totalIn_ + (pendingInput_ == 0 ? 0 : pendingInput_ - stream_.avail_in); }
  std::uint64_t totalOut() const { return totalOut_; }
  bool ok() const { return ready_; }

 private:
  z_stream stream_{};
  bool ready_ = false;
  std::uint32_t crc_ = 0;
  std::uint64_t totalIn_ = 0;
  std::size_t pendingInput_ = 0;
  std::uint64_t totalOut_ = 0;
};

}  // namespace orlamo::documents
