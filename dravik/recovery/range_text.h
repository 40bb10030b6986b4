#pragma once
// The numbers typed into the two range edits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlamo {

// A leading '0' makes the value 0 whatever follows; otherwise only decimal
// digits are accepted, and the empty text is 0. Nothing for any other
// character, and for a number above `largest` (which would otherwise wrap
// to some unrelated sector): UINT32_MAX for the sectors of an MBR disk,
// more for a GPT one.
std::optional<std::uint64_t> ParseRangeText(std::string_view text, std::uint64_t largest = UINT32_MAX);

}  // namespace orlamo
