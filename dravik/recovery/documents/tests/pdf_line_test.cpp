#include "dravik/recovery/documents/pdf_line.h"

#include <gtest/gtest.h>

#include <string>

namespace orlamo::documents {
namespace {

struct LineCase {
  std::string raw;
  std::string clean;
};

// What may reach the sink: valid UTF-8, TAB but no other control, no
// space at either end.
TEST(PdfLineTest, CleansEachKindOfBadByte) {
  const LineCase cases[] = {
      {"plain", "plain"},
      {"a\tb", "a\tb"},
      {"a\x01"
       "b\x7F"
       "c",
       "abc"},
      {"a\xC2\x85"
       "b",
       "ab"},                                                    // C1 control
      {"caf\xC3\xA9", "caf\xC3\xA9"},                            // é kept
      {"caf\xC3", "caf\xEF\xBF\xBD"},                            // cut sequence at the end
      {"\xC3(x", "\xEF\xBF\xBD(x"},                              // lead without its continuation
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate in UTF-8
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // four bytes, valid
      {"  two  spaces  ", "two spaces"},
      {"\x01\x02 ", ""},
  };
  for (const LineCase &c : cases) EXPECT_EQ(CleanPdfLine(c.raw), c.clean) << c.raw;
}

TEST(PdfLineTest, LongLineIsCutOnACharacterBoundary) {
  std::string raw(kMaxPdfLineBytes - 1, 'a');
  raw += "\xC3\xA9\xC3\xA9";
  const std::string clean = CleanPdfLine(raw);
  EXPECT_EQ(clean.size(), kMaxPdfLineBytes - 1);
  EXPECT_EQ(clean.back(), 'a');
}

TEST(PdfLineTest, Utf8OfEachLength) {
  const std::pair<char32_t, std::string> cases[] = {{U'A', "A"},
                                                    {0xE9, "\xC3\xA9"},
                                                    {0x20AC, "\xE2\x82\xAC"},
                                                    {0x1F600, "\xF0\x9F\x98\x80"},
                                                    {0xD800, "\xEF\xBF\xBD"},
                                                    {0x110000, "\xEF\xBF\xBD"}};
  for (const auto &[code, utf8] : cases) {
    std::string out;
    AppendUtf8(out, code);
    EXPECT_EQ(out, utf8) << static_cast<unsigned>(code);
  }
}

}  // namespace
}  // namespace orlamo::documents
