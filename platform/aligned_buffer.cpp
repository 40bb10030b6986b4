#include "platform/aligned_buffer.h"

#include <sys/mman.h>

#include <cstring>

namespace orlamo {
namespace {

// aligned_alloc wants a size that is a multiple of the alignment.
std::size_t RoundUp(std::size_t size, std::size_t alignment) {
  const std::size_t n = size == 0 ? 1 : size;
  return (n + alignment - 1) / alignment * alignment;
}

}  // namespace

AlignedBuffer::AlignedBuffer(std::size_t size, Start start, Pages pages) : size_(size) {
  const std::size_t alignment = pages == Pages::kLarge ? kLargePage : kAlignment;
  const std::size_t bytes = RoundUp(size, alignment);
  data_.reset(static_cast<std::uint8_t *>(std::aligned_alloc(alignment, bytes)));
  if (!data_) return;
  // Only a request: refused, the buffer keeps small pages.
  if (pages == Pages::kLarge) (void)::madvise(data_.get(), bytes, MADV_HUGEPAGE);
  if (start == Start::kZero) std::memset(data_.get(), 0, bytes);
}

}  // namespace orlamo
