#include "dravik/recovery/range_text.h"

namespace orlamo {

std::optional<std::uint64_t> ParseRangeText(std::string_view text, std::uint64_t largest) {
  if (!text.empty() && text.front() == '0') return 0;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Checked before the step, so no value wraps past 2^64 either.
    if (value > (largest - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace orlamo
