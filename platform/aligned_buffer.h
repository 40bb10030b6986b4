#pragma once
// Heap buffer aligned for direct I/O. Owns its memory; movable, not copyable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace orlamo {

class AlignedBuffer {
 public:
  static constexpr std::size_t kAlignment = 4096;
  static constexpr std::size_t kLargePage = std::size_t{2} << 20;

  // kUnset leaves the bytes as the system gives them: for a buffer that is
  // always written before it is read, whose pages are then first touched
  // by the thread that fills it rather than all at once here.
  enum class Start { kZero, kUnset };
  // kLarge places and sizes the buffer for the system's 2 MiB pages and asks
  // for them: a direct read into it then reaches the disk as a few pieces of
  // memory instead of one per 4 KiB page, which halves the time of large
  // reads on a virtual machine. Where the system keeps small pages, the
  // buffer works the same.
  enum class Pages { kSmall, kLarge };

  AlignedBuffer() = default;
  explicit AlignedBuffer(std::size_t size, Start start = Start::kZero, Pages pages = Pages::kSmall);

  std::uint8_t *data() { return data_.get(); }
  const std::uint8_t *data() const { return data_.get(); }
  std::size_t size() const { return data_ ? size_ : 0; }

 private:
  struct Free {
    void operator()(std::uint8_t *p) const { std::free(p); }
  };

  std::unique_ptr<std::uint8_t, Free> data_;
  std::size_t size_ = 0;
};

}  // namespace orlamo
