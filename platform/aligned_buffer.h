#pragma once
// Heap buffer aligned for direct I/O. Owns its memory; movable, not copyable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orlamo {

class AlignedBuffer {
 public:
  static constexpr std::size_t kAlignment = 4096;

  AlignedBuffer() = default;
  explicit AlignedBuffer(std::size_t size)
      : data_(static_cast<std::uint8_t *>(std::aligned_alloc(kAlignment, RoundUp(size)))), size_(size) {
    if (data_) std::memset(data_.get(), 0, RoundUp(size));
  }

  std::uint8_t *data() { return data_.get(); }
  const std::uint8_t *data() const { return data_.get(); }
  std::size_t size() const { return data_ ? size_ : 0; }

 private:
  struct Free {
    void operator()(std::uint8_t *p) const { std::free(p); }
  };
  // aligned_alloc wants a size that is a multiple of the alignment.
  static std::size_t RoundUp(std::size_t size) {
    const std::size_t n = size == 0 ? 1 : size;
    return (n + kAlignment - 1) / kAlignment * kAlignment;
  }

  std::unique_ptr<std::uint8_t, Free> data_;
  std::size_t size_ = 0;
};

}  // namespace orlamo
