#pragma once
// HTML's named character references: the XML five, Latin-1, and the
// typographic, Greek and symbol names of HTML 4.

#include <optional>
#include <string_view>

namespace orlamo::documents {

// The character `name` (without '&' and ';') stands for; case matters.
std::optional<char32_t> NamedEntity(std::string_view name);

}  // namespace orlamo::documents
