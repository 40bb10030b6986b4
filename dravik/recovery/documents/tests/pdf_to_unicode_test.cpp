#include "dravik/recovery/documents/pdf_to_unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace orlamo::documents {
namespace {

constexpr std::string_view kCmap = R"(/CIDInit /ProcSet findresource begin
12 dict begin begincmap
/CMapName /Adobe-Identity-UCS def
1 begincodespacerange
<0000> <FFFF>
endcodespacerange
3 beginbfchar
<0003> <0020>
<0010> <00E9>
<0011> <D83DDE00>
endbfchar
2 beginbfrange
<0020> <0022> <0041>
<0030> <0032> [<0219> <021B> <00660069>]
endbfrange
1 beginbfrange
<00FE> <0100> <00FE>
endbfrange
endcmap CMapName currentdict /CMap defineresource pop end end
)";

TEST(PdfToUnicodeTest, EachFormOfEntry) {
  const ToUnicodeMap map = ToUnicodeMap::Parse(kCmap);
  const std::pair<std::uint32_t, std::string> cases[] = {
      {0x0003, " "},
      {0x0010, "\xC3\xA9"},          // bfchar
      {0x0011, "\xF0\x9F\x98\x80"},  // a surrogate pair
      {0x0020, "A"},                 // bfrange, its first code
      {0x0022, "C"},                 // and its last
      {0x0030, "\xC8\x99"},          // bfrange with an array
      {0x0031, "\xC8\x9B"},
      {0x0032, "fi"},  // two characters for one code
      {0x00FF, "\xC3\xBF"},
      {0x0100, "\xC4\x80"},  // the count goes on past a byte
  };
  for (const auto &[code, text] : cases) {
    const std::string *found = map.Find(code, 2);
    ASSERT_NE(found, nullptr) << code;
    EXPECT_EQ(*found, text) << code;
  }
  EXPECT_EQ(map.Find(0x0023, 2), nullptr);  // one past the range
  EXPECT_EQ(map.Find(0x001F, 2), nullptr);  // one before it
  EXPECT_EQ(map.Find(0x0010, 1), nullptr);  // the same value as a one-byte code
}

TEST(PdfToUnicodeTest, CodeLengthsFromTheCodespace) {
  const ToUnicodeMap map = ToUnicodeMap::Parse(
      "2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange "
      "2 beginbfchar <41> <0041> <8140> <3000> endbfchar");
  EXPECT_EQ(map.CodeLength("\x41\x42", 2), 1u);
  EXPECT_EQ(map.CodeLength("\x81\x40", 1), 2u);
  EXPECT_EQ(map.CodeLength("\xFF\xFF", 2), 2u);  // in no range: the font's own length
  ASSERT_NE(map.Find(0x8140, 2), nullptr);
  EXPECT_EQ(*map.Find(0x8140, 2), "\xE3\x80\x80");
}

TEST(PdfToUnicodeTest, HugeRangesAndLoneSurrogatesStayBounded) {
  const ToUnicodeMap map = ToUnicodeMap::Parse(
      "1 beginbfrange <00000000> <FFFFFFFF> <0041> endbfrange 1 beginbfchar <0001> <D800> endbfchar");
  EXPECT_EQ(map.Find(0, 4), nullptr);
  ASSERT_NE(map.Find(1, 2), nullptr);
  EXPECT_EQ(*map.Find(1, 2), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16BeToUtf8(std::string("\xD8\x3D\xDE\x00", 4)), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16BeToUtf8(std::string("\xDE\x00\x00\x41", 4)),
            "\xEF\xBF\xBD"
            "A");
}

}  // namespace
}  // namespace orlamo::documents
