#pragma once
// Tells text from binary by a stream's first bytes.

#include <optional>
#include <string_view>

#include "dravik/recovery/documents/plain_part_text.h"

namespace orlamo::documents {

// How many bytes the sniffer wants to see before it decides.
inline constexpr std::size_t kSniffBytes = 4096;

// The encoding `head` (a stream's first bytes, possibly cut inside a
// character) is text in; nothing when it is binary: a NUL, or more than a
// few control characters.
std::optional<TextEncoding> SniffText(std::string_view head);

}  // namespace orlamo::documents
