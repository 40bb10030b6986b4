/*
 * Drives a DirectReader over FakeChannel, an in-memory disk that records each request, and checks
 * the bytes, the error and the exact sequence of direct and buffered requests. The cases show
 * three behaviours. An unaligned direct read is widened to 4096-byte bounds. When the widened read
 * also fails, the reader falls back to a buffered read of just the asked range. The alignment it
 * found holds for the reads after.
 */
#include "platform/direct_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

namespace orlamo {
namespace {

constexpr std::uint64_t kSector = 512;

struct Call {
  bool direct;
  std::uint64_t offset;
  std::size_t length;
  bool operator==(const Call &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Call &c) {
  return os << (c.direct ? "direct " : "buffered ") << c.offset << "+" << c.length;
}

// A disk as the kernel shows it: direct requests must be aligned to `unit`
// (EINVAL otherwise; 0 refuses direct I/O altogether) and fail as a whole
// when a bad sector lies inside them; reads through the page cache deliver
// up to the first bad sector.
class FakeChannel final : public ReadChannel {
 public:
  FakeChannel(std::size_t size, std::size_t unit, std::set<std::uint64_t> bad)
      : bytes_(size), unit_(unit), bad_(std::move(bad)) {
    // Each byte depends on its sector as well as its position, so bytes copied from the wrong
    // sector or offset do not match.
    for (std::size_t i = 0; i < size; ++i) bytes_[i] = static_cast<std::uint8_t>(i * 7 + i / 512);
  }
  ReadOutcome Direct(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    calls.push_back({true, offset, length});
    const auto address = reinterpret_cast<std::uintptr_t>(buffer);
    // Unit 0 refuses every direct request; otherwise the offset, length and buffer address must
    // all be multiples of the unit.
    if (unit_ == 0 || offset % unit_ != 0 || length % unit_ != 0 || address % unit_ != 0) return {0, EINVAL};
    // Any bad sector the request touches fails the whole request with no bytes.
    for (std::uint64_t s = offset / kSector; s * kSector < offset + length; ++s)
      if (bad_.count(s)) return {0, EIO};
    return Copy(offset, buffer, length);
  }
  ReadOutcome Buffered(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    calls.push_back({false, offset, length});
    for (std::uint64_t s = offset / kSector; s * kSector < offset + length; ++s)
      if (bad_.count(s)) {
        // Bytes before the first bad sector are delivered. When that sector begins before offset,
        // stop is offset and nothing is delivered.
        const std::uint64_t stop = std::max(offset, s * kSector);
        return {Copy(offset, buffer, static_cast<std::size_t>(stop - offset)).bytes, EIO};
      }
    return Copy(offset, buffer, length);
  }
  const std::vector<std::uint8_t> &Bytes() const { return bytes_; }
  std::vector<Call> calls;

 private:
  ReadOutcome Copy(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) {
    // Past the end gives 0 bytes and no error; otherwise the copy is clipped at the end, so 512
    // bytes asked at offset 512 of a 1000-byte image give 488.
    if (offset >= bytes_.size()) return {};
    const std::size_t n = std::min<std::size_t>(length, bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, buffer);
    return {n, 0};
  }
  std::vector<std::uint8_t> bytes_;
  std::size_t unit_;
  std::set<std::uint64_t> bad_;
};

Call DirectSectors(std::uint64_t first, std::uint64_t count) { return {true, first * kSector, count * kSector}; }
Call BufferedSectors(std::uint64_t first, std::uint64_t count) { return {false, first * kSector, count * kSector}; }

struct ReadCase {
  const char *name;
  std::size_t diskBytes;
  std::size_t unit;  // what the device takes
  std::set<std::uint64_t> bad;
  std::uint64_t firstSector;
  std::uint64_t sectors;
  std::size_t expectBytes;
  int expectError;
  std::vector<Call> expectCalls;
};

TEST(DirectReader, ReadsExactlyTheAskedSectorsWhereTheDeviceAllows) {
  // With 4 KiB units, sector 400 lies on a 4096 boundary but 100 sectors is 51200 bytes, not a
  // multiple of 4096, so the first direct read gets EINVAL. Widened to 104 sectors (53248 bytes),
  // it reaches sector 500, so a bad sector there fails it too, and only the buffered read of the
  // 100 asked sectors succeeds.
  const ReadCase cases[] = {
      {"block beside a bad sector", 2000 * kSector, 512, {500}, 400, 100, 100 * kSector, 0,
       {DirectSectors(400, 100)}},
      {"stretch of a partition at sector 63", 4000 * kSector, 512, {}, 63, 2000, 2000 * kSector, 0,
       {DirectSectors(63, 2000)}},
      {"bad sector inside the block", 2000 * kSector, 512, {450}, 400, 100, 0, EIO, {DirectSectors(400, 100)}},
      {"device of 4 KiB units, bad sector beside the block", 2000 * kSector, 4096, {500}, 400, 100, 100 * kSector, 0,
       {DirectSectors(400, 100), DirectSectors(400, 104), BufferedSectors(400, 100)}},
      {"device of 4 KiB units, bad sector inside the block", 2000 * kSector, 4096, {450}, 400, 100, 50 * kSector,
       EIO, {DirectSectors(400, 100), DirectSectors(400, 104), BufferedSectors(400, 100)}},
      {"image ending inside a sector", 1000, 512, {}, 1, 1, 488, 0, {DirectSectors(1, 1)}},
      {"device refusing direct reads", 2000 * kSector, 0, {}, 8, 16, 16 * kSector, 0,
       {DirectSectors(8, 16), DirectSectors(8, 16), BufferedSectors(8, 16)}},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.name);
    FakeChannel channel(c.diskBytes, c.unit, c.bad);
    DirectReader reader(channel, 512, true);
    AlignedBuffer buffer(c.sectors * kSector);
    const ReadOutcome out = reader.ReadAt(c.firstSector * kSector, buffer.data(), c.sectors * kSector);
    EXPECT_EQ(out.bytes, c.expectBytes);
    EXPECT_EQ(out.error, c.expectError);
    // Only the bytes the reader reports are compared with the disk.
    EXPECT_TRUE(std::equal(buffer.data(), buffer.data() + out.bytes,
                           channel.Bytes().begin() + static_cast<std::ptrdiff_t>(c.firstSector * kSector)));
    EXPECT_EQ(channel.calls, c.expectCalls);
  }
}

// What the reader learned about the device holds for the reads after it.
TEST(DirectReader, KeepsTheAlignmentTheDeviceTakes) {
  struct LearnCase {
    const char *name;
    std::size_t unit;
    std::size_t alignment;
    bool direct;
    std::vector<Call> secondCalls;
  };
  // From sector 100, 4096-byte bounds reach down to sector 96 (49152) and up to sector 112
  // (57344), so the second read asks for 16 sectors.
  const LearnCase cases[] = {
      {"takes its sector size", 512, 512, true, {DirectSectors(100, 8)}},
      {"takes 4 KiB only", 4096, 4096, true, {DirectSectors(96, 16)}},
      {"takes no direct reads", 0, 4096, false, {BufferedSectors(100, 8)}},
  };
  for (const LearnCase &c : cases) {
    SCOPED_TRACE(c.name);
    FakeChannel channel(1000 * kSector, c.unit, {});
    DirectReader reader(channel, 512, true);
    AlignedBuffer buffer(64 * kSector);
    // The first read, at sector 1, lets the reader learn what the device takes. Its calls are then
    // cleared so that only the second read's calls are checked.
    reader.ReadAt(kSector, buffer.data(), 8 * kSector);
    channel.calls.clear();
    const ReadOutcome out = reader.ReadAt(100 * kSector, buffer.data(), 8 * kSector);
    EXPECT_EQ(out.bytes, 8 * kSector);
    EXPECT_EQ(reader.Alignment(), c.alignment);
    EXPECT_EQ(reader.IsDirect(), c.direct);
    EXPECT_EQ(channel.calls, c.secondCalls);
    EXPECT_TRUE(std::equal(buffer.data(), buffer.data() + 8 * kSector, channel.Bytes().begin() + 100 * kSector));
  }
}

}  // namespace
}  // namespace orlamo
