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

  // kUnset leaves the bytes as the system gives them: for a buffer that is
  // always written before it is read, whose pages are then first touched
  // by the thread that fills it rather than all at once here.
  enum class Start { kZero, kUnset };

  AlignedBuffer() = default;
  explicit AlignedBuffer(std::size_t size, Start start = Start::kZero)
      : data_(static_cast<std::uint8_t *>(std::aligned_alloc(kAlignment, RoundUp(size)))), size_(size) {
    if (data_ && start == Start::kZero) std::memset(data_.get(), 0, RoundUp(size));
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
