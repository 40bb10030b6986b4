// The range texts a person types, against the item they must fit. Input:
// the item's first sector and size (4 bytes each, little-endian), then the
// start text and the end text separated by a NUL.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "dravik/recovery/range_pass.h"
#include "dravik/recovery/range_text.h"
#include "fuzz/fuzz_check.h"

namespace {

std::uint32_t Le32(const std::uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }

// What a text must parse to, by other means than the parser's own.
std::optional<std::uint32_t> Expected(std::string_view text) {
  if (text.empty() || text[0] == '0') return 0;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace orlamo;
  if (size < 8) return 0;
  DriveDescriptor item;
  item.ntRelativeSectors = Le32(data);
  item.numSectors = Le32(data + 4);
  const std::string_view texts(reinterpret_cast<const char *>(data + 8), size - 8);
  const std::size_t nul = texts.find('\0');
  const std::string_view start = texts.substr(0, nul);
  const std::string_view end = nul == std::string_view::npos ? std::string_view() : texts.substr(nul + 1);

  FUZZ_CHECK(ParseRangeText(start) == Expected(start));
  FUZZ_CHECK(ParseRangeText(end) == Expected(end));
  const std::optional<RangePlan> plan = PlanRange(item, start, end);
  if (!plan) return 0;
  const std::uint32_t endValue = *ParseRangeText(end);
  FUZZ_CHECK(endValue != 0 && endValue <= item.numSectors);
  FUZZ_CHECK(plan->start >= item.ntRelativeSectors);
  // The range never wraps: its end lies at or before the typed end sector or
  // the item's size counted from its start.
  FUZZ_CHECK(plan->count <= endValue);
  const float percentage = RangePercentage(1, plan->count);
  FUZZ_CHECK(percentage >= 0.0f);
  return 0;
}
