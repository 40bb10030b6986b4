#pragma once
// Finds a short signature in a stream fed in chunks of any size, including
// one that straddles two chunks. The first byte is looked for with memchr,
// so stretches without it cost little more than reading them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlamo::documents {

class SignatureFinder {
 public:
  struct Match {
    std::uint64_t offset = 0;  // where the signature starts on the disk
    std::string carried;       // its bytes that came in earlier chunks (from `offset` on)
    std::size_t position = 0;  // where in this chunk the signature's remaining bytes start
  };

  explicit SignatureFinder(std::string_view signature);

  // Looks from `from` in the chunk that starts at `offset`. Without a match,
  // remembers the chunk's last bytes for the next call.
  std::optional<Match> Find(std::uint64_t offset, std::span<const std::uint8_t> chunk, std::size_t from);
  // The next chunk does not follow this one (a hole, or the reader took the bytes).
  void Forget() { tail_.clear(); }

 private:
  std::optional<Match> FindInTail(std::uint64_t, std::span<const std::uint8_t> chunk, std::size_t from);
  void KeepTail(std::uint64_t offset, std::span<const std::uint8_t> chunk, std::size_t from);

  std::string signature_;
  std::string tail_;  // the last bytes before the chunk, fewer than the signature's length
  std::uint64_t tailOffset_ = 0;
};

}  // namespace orlamo::documents
