/*
 * Checks the PDF simple-font encoding tables, glyph-name lookup and how a /Differences array
 * rewrites a table. BaseEncoding gives a table indexed by code; GlyphNameToUnicode turns one glyph
 * name into one code point, 0 meaning none; ApplyDifferences walks a parsed array and writes glyph
 * names into a table built by BaseEncoding.
 */
#include "dravik/recovery/documents/pdf_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace orlamo::documents {
namespace {

struct CodeCase {
  std::string encoding;
  unsigned char code;
  char32_t character;
};

// A code with no character reads as 0 (0x81 in WinAnsi); an unknown or empty encoding name gives
// the WinAnsi table, as the 0xE9 and 0x80 rows show.
TEST(PdfEncodingTest, NamedEncodingsAtTheirDifferences) {
  const CodeCase cases[] = {
      {"WinAnsiEncoding", 0xE9, 0xE9},    {"WinAnsiEncoding", 0x80, 0x20AC},
      {"WinAnsiEncoding", 0x92, 0x2019},  {"WinAnsiEncoding", 0x9A, 0x0161},
      {"WinAnsiEncoding", 0x41, U'A'},    {"WinAnsiEncoding", 0x81, 0},
      {"StandardEncoding", 0x27, 0x2019}, {"StandardEncoding", 0xE9, 0xD8},
      {"StandardEncoding", 0xD0, 0x2014}, {"MacRomanEncoding", 0x8E, 0xE9},
      {"MacRomanEncoding", 0xDB, 0x20AC}, {"MacRomanEncoding", 0x9F, 0xFC},
      {"NoSuchEncoding", 0xE9, 0xE9},     {"", 0x80, 0x20AC},
  };
  for (const CodeCase &c : cases) {
    EXPECT_EQ(BaseEncoding(c.encoding)[c.code], c.character) << c.encoding << " " << int(c.code);
  }
}

// A suffix after a dot is dropped ("a.sc"), uni needs four hex digits ("uni021" is 0), and u takes
// a longer code; unknown names give 0.
TEST(PdfEncodingTest, GlyphNames) {
  const std::pair<std::string, char32_t> cases[] = {
      {"eacute", 0xE9},
      {"Eacute", 0xC9},
      {"udieresis", 0xFC},
      {"scommaaccent", 0x219},
      {"Tcommaaccent", 0x21A},
      {"quoteright", 0x2019},
      {"endash", 0x2013},
      {"emdash", 0x2014},
      {"bullet", 0x2022},
      {"fi", 0xFB01},
      {"Euro", 0x20AC},
      {"a", U'a'},
      {"a.sc", U'a'},
      {"uni0219", 0x219},
      {"u1F600", 0x1F600},
      {"uni021", 0},
      {"g123", 0},
      {"", 0},
  };
  for (const auto &[name, character] : cases) EXPECT_EQ(GlyphNameToUnicode(name), character) << name;
}

TEST(PdfEncodingTest, DifferencesRunFromEachCode) {
  SimpleEncoding encoding = BaseEncoding("WinAnsiEncoding");
  // Each number sets the code for the names after it, one code per name: 128 /eacute /egrave fills
  // 128 and 129. After the run that starts past 255, 65 /scommaaccent still takes effect.
  ApplyDifferences(ParsePdfValue("[ 39 /quoteright 128 /eacute /egrave 300 /A /nosuchglyph 65 /scommaaccent ]"),
                   encoding);
  EXPECT_EQ(encoding[39], 0x2019u);
  EXPECT_EQ(encoding[128], 0xE9u);
  EXPECT_EQ(encoding[129], 0xE8u);
  EXPECT_EQ(encoding[65], 0x219u);
  EXPECT_EQ(encoding[66], U'B');  // untouched
}

}  // namespace
}  // namespace orlamo::documents
