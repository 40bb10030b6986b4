// The character rules the markup readers share: code pages, the UTF-8
// decoder's edges, and how a line is cleaned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/recovery/documents/binary_stretch.h"
#include "dravik/recovery/documents/byte_decoder.h"
#include "dravik/recovery/documents/code_pages.h"
#include "dravik/recovery/documents/markup_line.h"

namespace orlamo::documents {
namespace {

// Runs bytes one at a time through a ByteDecoder for the given page (UTF-8 by default), appending
// the count of characters each Put reports. Feeding single bytes means every multi-byte case
// crosses calls, so whatever the decoder holds between Puts is exercised.
std::u32string Decode(std::string_view bytes, CodePage page = CodePage::kUtf8) {
  ByteDecoder decoder(page);
  std::u32string out;
  // Sized to ByteDecoder::kMaxOut, the room one Put or Flush is given to write into.
  char32_t chars[ByteDecoder::kMaxOut];
  for (char byte : bytes) {
    const std::size_t count = decoder.Put(static_cast<std::uint8_t>(byte), chars);
    out.append(chars, count);
  }
  // Flush releases what is still held at the end; without it the CutAtTheEnd case would lose its
  // last two bytes.
  const std::size_t count = decoder.Flush(chars);
  out.append(chars, count);
  return out;
}

// One row of the parameterised table: name becomes the test's suffix through the lambda at the end
// of the instantiation, bytes is the input, chars the expected code points.
struct DecodeCase {
  const char *name;
  std::string bytes;
  std::u32string chars;
};

class Utf8EdgeTest : public testing::TestWithParam<DecodeCase> {};

// Each pair: the last valid form, then the first invalid one, whose bytes
// are then read one by one as windows-1252.
TEST_P(Utf8EdgeTest, DecodesOrFallsBack) { EXPECT_EQ(Decode(GetParam().bytes), GetParam().chars); }

// Read the pairs against the fallback: in TwoByteOverlong each byte comes out as the code point of
// the same number, but in ThreeByteOverlong the middle byte does not, and in PastHighest one byte
// gives 0xFFFD, because the fallback is the windows-1252 table. BrokenByAscii shows that a lead
// byte cut short by ASCII falls back alone and the ASCII byte after it is kept.
INSTANTIATE_TEST_SUITE_P(Edges, Utf8EdgeTest,
                         testing::Values(DecodeCase{"TwoByteLowest", "\xC2\x80", U"\u0080"},
                                         DecodeCase{"TwoByteOverlong", "\xC1\xBF", U"\u00C1\u00BF"},
                                         DecodeCase{"ThreeByteLowest", "\xE0\xA0\x80", U"\u0800"},
                                         DecodeCase{"ThreeByteOverlong", "\xE0\x9F\xBF", U"\u00E0\u0178\u00BF"},
                                         DecodeCase{"BelowSurrogates", "\xED\x9F\xBF", U"\uD7FF"},
                                         DecodeCase{"Surrogate", "\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},
                                         DecodeCase{"Highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
                                         DecodeCase{"PastHighest", "\xF4\x90\x80\x80", U"\u00F4\uFFFD\u20AC\u20AC"},
                                         DecodeCase{"BrokenByAscii",
                                                    "caf\xC3"
                                                    "x",
                                                    U"caf\u00C3x"},
                                         DecodeCase{"CutAtTheEnd", "a\xE2\x82", U"a\u00E2\u201A"},
                                         DecodeCase{"Latin1Text", "caf\xE9!", U"caf\u00E9!"}),
                         [](const auto &info) { return std::string(info.param.name); });

// SingleByteChar maps one byte under one page. A byte with no character in a page gives 0xFFFD
// (0x81 in windows-1252), and ASCII bytes come through unchanged (0x41 under DOS 850).
TEST(CodePagesTest, KnownCharactersOfEachPage) {
  struct Case {
    CodePage page;
    std::uint8_t byte;
    char32_t expected;
  } cases[] = {
      {CodePage::kWindows1250, 0xBA, U'ş'},   {CodePage::kWindows1250, 0xFE, U'ţ'},
      {CodePage::kWindows1250, 0xE3, U'ă'},   {CodePage::kWindows1250, 0x8A, U'Š'},
      {CodePage::kWindows1251, 0xC0, U'А'},   {CodePage::kWindows1251, 0xFF, U'я'},
      {CodePage::kWindows1252, 0x80, U'€'},   {CodePage::kWindows1252, 0x9C, U'œ'},
      {CodePage::kWindows1252, 0x81, 0xFFFD}, {CodePage::kWindows1253, 0xC1, U'Α'},
      {CodePage::kWindows1254, 0xD0, U'Ğ'},   {CodePage::kWindows1257, 0xD0, U'Š'},
      {CodePage::kIso8859_2, 0xB9, U'š'},     {CodePage::kIso8859_15, 0xA4, U'€'},
      {CodePage::kDos437, 0x82, U'é'},        {CodePage::kDos437, 0xC9, U'╔'},
      {CodePage::kDos850, 0x9B, U'ø'},        {CodePage::kDos850, 0x41, U'A'},
  };
  // The page and byte are streamed as int so a failure prints numbers; a uint8_t would print as a
  // character.
  for (const Case &c : cases)
    EXPECT_EQ(SingleByteChar(c.page, c.byte), c.expected) << int(c.page) << " " << int(c.byte);
}

// CodePageFromLabel drops surrounding quotes and ignores case, and the ISO-8859-1 label gives the
// windows-1252 page. An unknown or empty label, or an unlisted number such as 932, gives nullopt.
TEST(CodePagesTest, NamesAndNumbers) {
  EXPECT_EQ(CodePageFromLabel("\"Windows-1250\""), CodePage::kWindows1250);
  EXPECT_EQ(CodePageFromLabel("ISO-8859-1"), CodePage::kWindows1252);
  EXPECT_EQ(CodePageFromLabel("iso-8859-2"), CodePage::kIso8859_2);
  EXPECT_EQ(CodePageFromLabel("UTF-8"), CodePage::kUtf8);
  EXPECT_EQ(CodePageFromLabel("koi8-x"), std::nullopt);
  EXPECT_EQ(CodePageFromLabel(""), std::nullopt);
  EXPECT_EQ(CodePageFromNumber(1251), CodePage::kWindows1251);
  EXPECT_EQ(CodePageFromNumber(850), CodePage::kDos850);
  EXPECT_EQ(CodePageFromNumber(932), std::nullopt);
}

// Records every line MarkupLine sends to its LineSink; emplace_back makes an owned string of each
// view, so the recorded lines outlive the call.
class Lines : public LineSink {
 public:
  void Line(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// Expected first line: the C0 control, DEL, the 0x85 control, the soft hyphen, the byte-order mark
// and the lone surrogate leave nothing, TAB stays, the code point past the Unicode range leaves
// one three-byte sequence, and the trailing space is trimmed.
TEST(MarkupLineTest, CleansWhatItSends) {
  Lines out;
  MarkupLine line(out);
  for (char32_t c :
       {U'a', U'\x01', U'\t', U'\x7F', U'\x85', U'\u00AD', U'\uFEFF', U'\xD800', U'b', U'\x110000', U' '}) {
    line.Add(c);
  }
  line.End();
  // Bad UTF-8 is replaced byte by byte: the two-byte overlong form gives two identical three-byte
  // sequences, the encoded surrogate three, and the sequence cut at the end two.
  line.AddUtf8("ok \xC0\xAF \xED\xA0\x80 \xE2\x82");
  line.End();
  // Blanks alone trim to nothing and an empty line is not sent, so these two End calls add no line
  // to the two expected.
  line.AddUtf8(" \t ");
  line.End();
  line.End();
  EXPECT_EQ(out.lines,
            (std::vector<std::string>{
                "a\tb\xEF\xBF\xBD",
                "ok \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD"}));
}

// A line at the cap goes out whole and the text goes on: no character is
// split, none is lost.
TEST(MarkupLineTest, LongLinesSplitAtTheCapBetweenCharacters) {
  Lines out;
  MarkupLine line(out);
  // Ten characters past a third of the cap: the text runs about 30 bytes over, so exactly one
  // split happens.
  const std::size_t euros = MarkupLine::kMaxLineBytes / 3 + 10;
  for (std::size_t i = 0; i < euros; ++i) line.Add(U'€');
  line.End();
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_LE(out.lines[0].size(), MarkupLine::kMaxLineBytes);
  // Each € takes three bytes, so a first line whose size is a multiple of three was cut between
  // characters; the sum check below shows nothing was dropped.
  EXPECT_EQ(out.lines[0].size() % 3, 0u);
  EXPECT_EQ(out.lines[0].size() + out.lines[1].size(), euros * 3);
}

// Where in `bytes` (fed from offset 1000) the text is found to end, and
// where it is said to have ended; -1 when it never ends.
std::pair<long, long> StretchEnd(std::string_view bytes) {
  // Offsets start at 1000 so that CleanEnd, an absolute offset, is told apart from a count of
  // bytes; subtracting 1000 brings it back to an index in bytes.
  BinaryStretch stretch;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The first byte for which Bad reports true gives the index where the text is found to end.
    if (stretch.Bad(1000 + i, static_cast<std::uint8_t>(bytes[i]))) {
      return {static_cast<long>(i), static_cast<long>(stretch.CleanEnd()) - 1000};
    }
  }
  return {-1, -1};
}

TEST(BinaryStretchTest, ControlBytesEndTextOnlyWhenTheyComeThick) {
  const std::string six(6, '\x02');
  EXPECT_EQ(StretchEnd("text" + six + "text"), std::make_pair(-1L, -1L));
  // Six 0x02 bytes are tolerated; a seventh (index 10, after 4 text bytes and 6 controls) ends the
  // text, and the clean end falls back to 4, where the control run began.
  EXPECT_EQ(StretchEnd("text" + six + "\x02text"), std::make_pair(10L, 4L));
  // A single NUL ends the text at once; in the next case the 0x01 just before the NUL is also left
  // out, so the clean end is 2, not 3.
  EXPECT_EQ(StretchEnd(std::string("ab\0cd", 5)), std::make_pair(2L, 2L));
  EXPECT_EQ(StretchEnd("ab\x01" + std::string(1, '\0')), std::make_pair(3L, 2L));
  // Whitespace controls, UTF-8 bytes and high bytes such as 0x80 and 0xFF never count as binary.
  EXPECT_EQ(StretchEnd("\t\r\n\f caf\xC3\xA9 \x80\xFF"), std::make_pair(-1L, -1L));
  std::string sparse;
  // One escape byte every 17 bytes never ends the text; one every 5 bytes does, so density and not
  // presence decides.
  for (int i = 0; i < 100; ++i) sparse += std::string(16, 'a') + "\x1b";
  EXPECT_EQ(StretchEnd(sparse), std::make_pair(-1L, -1L));
  std::string dense;
  for (int i = 0; i < 100; ++i) dense += std::string(4, 'a') + "\x1b";
  EXPECT_NE(StretchEnd(dense).first, -1L);
}

}  // namespace
}  // namespace orlamo::documents
