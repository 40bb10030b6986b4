/*
 * Checks that ReadLicenceText turns a file's bytes into the pane's text: leading empty lines
 * dropped, line ends made CR LF, a final line end not doubled, long lines split, bytes above 0x7F
 * kept and a missing file giving no value.
 */
#include "setup/licence_text.h"

#include <gtest/gtest.h>

#include "common/tests/test_files.h"

namespace orlamo {
namespace {

TEST(LicenceTextTest, LinesAsThePaneShowsThem) {
  const std::string longLine(250, 'x');
  struct Case {
    const char *name;
    std::string file;
    std::string pane;
  };
  // The 250-byte line becomes pieces of 119, 119 and 12 bytes joined by CR LF.
  const Case cases[] = {
      {"empty-file", "", ""},
      {"leading-empty-lines-drop-out", "\n\r\n\nfirst\nsecond\n", "first\r\nsecond"},
      {"last-line-without-line-end", "first\r\nlast", "first\r\nlast"},
      {"last-line-with-line-end-shown-once", "first\r\nlast\r\n", "first\r\nlast"},
      {"inner-empty-line-kept", "a\n\nb", "a\r\n\r\nb"},
      {"long-line-in-pieces", longLine, longLine.substr(0, 119) + "\r\n" + longLine.substr(119, 119) + "\r\n" +
                                            longLine.substr(238)},
      {"windows-1252-bytes-kept", "Licen\xe7\x61", "Licen\xe7\x61"},
  };
  // Every case rewrites the same file name.
  testing::TempFolder folder;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("le.tkv");
    testing::WriteBytes(path, std::vector<std::uint8_t>(c.file.begin(), c.file.end()));
    const std::optional<std::string> pane = ReadLicenceText(path);
    ASSERT_TRUE(pane.has_value());
    EXPECT_EQ(*pane, c.pane);
  }
  EXPECT_FALSE(ReadLicenceText(folder.File("missing.tkv")).has_value());
}

}  // namespace
}  // namespace orlamo
