/*
 * Checks DecodeWindows1252 on table cases. ASCII passes through unchanged, high bytes become their
 * UTF-8 characters, undefined bytes of the 0x80 block and NUL each become one U+FFFD, and empty
 * input gives empty output.
 */
#include "help/windows_1252.h"

#include <gtest/gtest.h>

namespace orlamo::help {
namespace {

struct Case {
  const char *name;
  std::string bytes;
  std::string utf8;
};

TEST(DecodeWindows1252, MapsEveryKindOfByte) {
  // "\x9D" "b" is split so that b is not read as a further hex digit of the escape.
  const Case cases[] = {
      {"ascii", "Safe mode", "Safe mode"},
      {"latin-1 range", "\xE9t\xE9 \xFC\xDF", "été üß"},
      {"euro sign, first byte of the 0x80 block", "\x80", "€"},
      {"last byte of the 0x80 block", "\x9F", "Ÿ"},
      {"quotes and dash of the 0x80 block", "\x93x\x94 \x96", "“x” –"},
      {"undefined bytes are marked, not dropped", "a\x81\x8D\x8F\x90\x9D" "b", "a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb"},
      {"NUL is marked", std::string("a\0b", 3), "a\uFFFDb"},
      {"empty", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeWindows1252(c.bytes), c.utf8);
  }
}

}  // namespace
}  // namespace orlamo::help
