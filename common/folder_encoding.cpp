/*
 * Converts folder texts to and from their stored form, in which each backslash is doubled.
 */
#include "common/folder_encoding.h"

namespace orlamo {

std::string EncodeFolder(std::string_view folder) {
  std::string out;
  out.reserve(folder.size());
  for (const char c : folder) {
    out.push_back(c);
    if (c == '\\') out.push_back('\\');
  }
  return out;
}

std::string DecodeFolder(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash is dropped only when another follows it, so the last one of a run is kept;
    // "a\\b" decodes to "a\b".
    const bool doubled = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\';
    if (!doubled) out.push_back(text[i]);
  }
  return out;
}

}  // namespace orlamo
