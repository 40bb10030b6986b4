#pragma once
// The numbers typed into the two range edits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlamo {

// A leading '0' makes the value 0 whatever follows; otherwise only decimal
// digits are accepted, and the empty text is 0. Nothing for any other
// character, and for a number that does not fit 32 bits (which would
// otherwise wrap to some unrelated sector).
std::optional<std::uint32_t> ParseRangeText(std::string_view text);

}  // namespace orlamo
