/*
 * Builds the About box's text lines as seven-slot tables: the product name centred by blanks for
 * each language, a blank line, and a short description. The padded texts are built at compile time
 * into constants in an unnamed namespace. The tables hold views into those constants, which last
 * for the whole run, so the views never outlive their characters.
 */
#include "common/about_text.h"

#include <array>
#include <cstddef>

namespace orlamo::texts {

namespace {

// The product name between `Lead` and `Trail` blanks, built at compile time
// so the tables can hold views of it with no start-up ordering.
template <std::size_t Lead, std::size_t Trail>
struct BlankPadded {
  // The total length is the lead, the name and the trail. With the 22-character name, the English
  // title is 26 + 22 + 66 = 114 characters.
  static constexpr std::size_t kSize = Lead + kProductName.size() + Trail;
  std::array<char, kSize> text{};
  constexpr BlankPadded() {
    // The whole array is filled with blanks first; the loop then overwrites only the span starting
    // at `Lead`, so the trailing blanks are left as they are.
    text.fill(' ');
    for (std::size_t i = 0; i < kProductName.size(); ++i) text[Lead + i] = kProductName[i];
  }
  // The view covers every character, blanks included. The array holds no terminating null.
  constexpr std::string_view view() const { return {text.data(), text.size()}; }
};

template <std::size_t Count>
struct Blanks {
  std::array<char, Count> text{};
  constexpr Blanks() { text.fill(' '); }
  constexpr std::string_view view() const { return {text.data(), text.size()}; }
};

// Each language has its own lead and trail, so each title line has a different length, from 107 to
// 117 characters.
constexpr BlankPadded<26, 66> kTitleEnglish;
constexpr BlankPadded<35, 62> kTitleFrench;
constexpr BlankPadded<35, 50> kTitleGerman;
constexpr BlankPadded<35, 51> kTitleItalian;
constexpr BlankPadded<35, 52> kTitleSpanish;
constexpr BlankPadded<38, 57> kTitleRomanian;
constexpr Blanks<50> kBlankLine;
constexpr Blanks<53> kBlankLineRomanian;

}  // namespace

// Slot 0 is left empty because PickText maps every invalid number to English and never reads that
// slot.
const MessageTable kAboutTitle = {
    "",
    kTitleEnglish.view(),
    kTitleFrench.view(),
    kTitleGerman.view(),
    kTitleItalian.view(),
    kTitleSpanish.view(),
    kTitleRomanian.view(),
};

// Every language shares the 50-blank line except Romanian, whose line is 53 blanks.
const MessageTable kAboutBlank = {
    "",
    kBlankLine.view(),
    kBlankLine.view(),
    kBlankLine.view(),
    kBlankLine.view(),
    kBlankLine.view(),
    kBlankLineRomanian.view(),
};

const MessageTable kAboutDescription = {
    "",
    "    Dravik recovers txt based(.txt,source code,html etc) and .doc files",
    "Dravik récupère le txt based(.txt, le code source, le HTML etc..) et les doc dossiers .",
    "Dravik gewinnt txt based(.txt, Quellenprogramm, HTML usw.) und .doc akten",
    "   Dravik recupera il txt based(.txt, il codice sorgente, il HTML ecc) e le lime del .doc ",
    "   Dravik recupera el txt based(.txt, el código de fuente, HTML etc) y archivos del doc",
    "   Olvane este un utilitar pentru recuperarea de fisiere text si .doc  ",
};

}  // namespace orlamo::texts
