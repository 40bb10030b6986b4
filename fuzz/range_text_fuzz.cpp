// The range texts a person types, against the item they must fit. Input:
// one byte whose low bit makes the item a GPT partition, the item's first
// sector and size (8 bytes each, little-endian), then the start text and
// the end text separated by a NUL.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "dravik/recovery/range_pass.h"
#include "dravik/recovery/range_text.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::size_t kHeader = 17;

std::uint64_t Le64(const std::uint8_t *p) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// What a text must parse to, by other means than the parser's own.
std::optional<std::uint64_t> Expected(std::string_view text, std::uint64_t largest) {
  if (text.empty() || text[0] == '0') return 0;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > largest) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace orlamo;
  if (size < kHeader) return 0;
  DriveDescriptor item;
  const bool gpt = (data[0] & 1) != 0;
  item.table = gpt ? PartitionTable::kGpt : PartitionTable::kMbr;
  item.ntRelativeSectors = Le64(data + 1);
  item.numSectors = Le64(data + 9);
  const std::string_view texts(reinterpret_cast<const char *>(data + kHeader), size - kHeader);
  const std::size_t nul = texts.find('\0');
  const std::string_view start = texts.substr(0, nul);
  const std::string_view end = nul == std::string_view::npos ? std::string_view() : texts.substr(nul + 1);

  const std::uint64_t largest = gpt ? UINT64_MAX : UINT32_MAX;
  FUZZ_CHECK(ParseRangeText(start, largest) == Expected(start, largest));
  FUZZ_CHECK(ParseRangeText(end, largest) == Expected(end, largest));
  const std::optional<RangePlan> plan = PlanRange(item, start, end);
  if (!plan) return 0;
  const std::uint64_t endValue = *ParseRangeText(end, largest);
  FUZZ_CHECK(endValue != 0 && endValue <= item.numSectors);
  FUZZ_CHECK(plan->start >= item.ntRelativeSectors);
  // The range never wraps: it counts at most up to the typed end sector.
  FUZZ_CHECK(plan->count <= endValue);
  return 0;
}
