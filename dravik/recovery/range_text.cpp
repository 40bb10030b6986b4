#include "dravik/recovery/range_text.h"

#include <limits>

namespace orlamo {

std::optional<std::uint32_t> ParseRangeText(std::string_view text) {
  if (!text.empty() && text.front() == '0') return 0;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace orlamo
