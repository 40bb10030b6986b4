#pragma once
// The licence pane's text, read from the payload's licence file.

#include <optional>
#include <string>

#include "common/pane_file_lines.h"

namespace orlamo {

// The pane reads the file in pieces of at most this many characters: a
// longer line shows as several lines.
inline constexpr std::size_t kLicencePieceLength = kPaneLineLength;

// The file's lines, each cut into pieces, joined as the pane joins lines
// (CR LF between them, leading empty lines dropping out). Bytes stay as
// stored (Windows-1252). Empty when the file cannot be opened.
std::optional<std::string> ReadLicenceText(const std::string &path);

}  // namespace orlamo
