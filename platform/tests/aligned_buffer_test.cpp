#include "platform/aligned_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace orlamo {
namespace {

// Direct reads need the buffer's start on the device's alignment; the
// system's 2 MiB pages need it on a 2 MiB boundary, or it cannot give one.
TEST(AlignedBuffer, StartsOnTheBoundaryItsPagesNeedAndHoldsZerosWhenAsked) {
  struct Case {
    std::size_t size;
    AlignedBuffer::Pages pages;
    std::size_t alignment;
  };
  const Case cases[] = {
      {1, AlignedBuffer::Pages::kSmall, AlignedBuffer::kAlignment},
      {5000, AlignedBuffer::Pages::kSmall, AlignedBuffer::kAlignment},
      {2048000, AlignedBuffer::Pages::kLarge, AlignedBuffer::kLargePage},
      {3 * AlignedBuffer::kLargePage + 1, AlignedBuffer::Pages::kLarge, AlignedBuffer::kLargePage},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size);
    const AlignedBuffer buffer(c.size, AlignedBuffer::Start::kZero, c.pages);
    ASSERT_NE(buffer.data(), nullptr);
    EXPECT_EQ(buffer.size(), c.size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % c.alignment, 0u);
    EXPECT_TRUE(std::all_of(buffer.data(), buffer.data() + c.size, [](std::uint8_t b) { return b == 0; }));
  }
}

}  // namespace
}  // namespace orlamo
