#pragma once
// A font's ToUnicode CMap: which characters each code of the font shows.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orlamo::documents {

inline constexpr std::size_t kMaxToUnicodeEntries = 1 << 18;

class ToUnicodeMap {
 public:
  // Reads codespace ranges, bfchar and bfrange sections of the CMap's text.
  // Entries past `maxEntries` are ignored.
  static ToUnicodeMap Parse(std::string_view cmap, std::size_t maxEntries = kMaxToUnicodeEntries);

  bool Empty() const { return map_.empty(); }
  // How many bytes the code at the front of `bytes` takes: from the
  // codespace ranges, else `fallback`.
  std::size_t CodeLength(std::string_view bytes, std::size_t fallback) const;
  std::size_t Size() const { return map_.size(); }
  // The UTF-8 text of a code of `length` bytes; null when the map lacks it.
  const std::string *Find(std::uint32_t code, std::size_t length) const;

 private:
  struct Space {
    std::size_t length;
    std::uint32_t low;
    std::uint32_t high;
  };
  void Add(std::uint32_t code, std::size_t length, std::string text);
  void AddRange(std::string_view low, std::string_view high, std::string_view first);

  std::vector<Space> spaces_;
  std::unordered_map<std::uint64_t, std::string> map_;
  std::size_t maxEntries_ = kMaxToUnicodeEntries;
};

// UTF-16BE as a ToUnicode destination holds it, to UTF-8; a lone surrogate
// becomes U+FFFD.
std::string Utf16BeToUtf8(std::string_view bytes);

}  // namespace orlamo::documents
