#pragma once
// Six-language texts: a table of seven texts indexed by language number;
// slot 0 is never shown and stays empty.

#include <array>
#include <string>
#include <string_view>

namespace orlamo {

enum LanguageNumber : int {
  kEnglish = 1,
  kFrench = 2,
  kGerman = 3,
  kItalian = 4,
  kSpanish = 5,
  kRomanian = 6,
};

constexpr int kLanguageCount = 6;

using MessageTable = std::array<std::string_view, kLanguageCount + 1>;

// True for the numbers 1 to 6.
constexpr bool IsLanguageNumber(int language) {
  return language >= kEnglish && language <= kRomanian;
}

// A number from a damaged or foreign settings file can be anything; such a
// number reads as English rather than indexing past the table.
constexpr int ValidLanguageOrEnglish(int language) {
  return IsLanguageNumber(language) ? language : kEnglish;
}

constexpr std::string_view PickText(const MessageTable &table, int language) {
  return table[static_cast<std::size_t>(ValidLanguageOrEnglish(language))];
}

}  // namespace orlamo
