/*
 * Checks that TerminalSafe swaps control characters, direction overrides and malformed UTF-8 for
 * kFffd while keeping printable text in any script, and that TerminalSafeLines does the same but
 * leaves line feeds alone.
 */
#include "common/terminal_safe_text.h"

#include <gtest/gtest.h>

namespace orlamo {
namespace {

// Expected in place of each rejected item; malformed input is replaced unit by unit, so the
// surrogate case expects three copies and the cut sequence two.
const std::string kFffd = "\xEF\xBF\xBD";

TEST(TerminalSafe, ControlsAndOverridesBecomeReplacementCharacters) {
  const struct {
    const char *name;
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text and accents", "Grüße, señor ș €", "Grüße, señor ș €"},
      {"escape sequence", "a\x1b[2Jb", "a" + kFffd + "[2Jb"},
      {"bell, NUL and DEL", std::string("a\x07\0\x7f", 4) + "b", "a" + kFffd + kFffd + kFffd + "b"},
      {"tab shown as a space", "a\tb", "a b"},
      {"line ends", "a\r\nb", "a" + kFffd + kFffd + "b"},
      {"C1 CSI in UTF-8", "a\xC2\x9B" "2Jb", "a" + kFffd + "2Jb"},
      {"C1 OSC and NEL", "\xC2\x9D\xC2\x85", kFffd + kFffd},
      {"last C1 and first after it", "\xC2\x9F\xC2\xA0", kFffd + "\xC2\xA0"},
      {"bare C1 byte", "a\x9b" "b", "a" + kFffd + "b"},
      {"right-to-left override", "abc\xE2\x80\xAE" "fdp.exe", "abc" + kFffd + "fdp.exe"},
      {"isolates and marks", "\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C", kFffd + kFffd + kFffd + kFffd},
      {"characters beside the overrides stay", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5"},
      {"overlong escape", "\xC0\x9B", kFffd + kFffd},
      {"cut sequence at the end", "ab\xE2\x80", "ab" + kFffd + kFffd},
      {"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
      {"four-byte character", "\xF0\x9F\x93\x84", "\xF0\x9F\x93\x84"},
  };
  // The case name goes into the failure message, so a failing row names itself, and EXPECT lets
  // the loop go on to the rest.
  for (const auto &c : cases) EXPECT_EQ(TerminalSafe(c.in), c.out) << c.name;
}

TEST(TerminalSafe, LinesOfAReportKeepTheirLineFeedsOnly) {
  // Unlike TerminalSafe, the line feeds here survive while the escape and bell bytes inside the
  // line are still replaced.
  EXPECT_EQ(TerminalSafeLines("saved in /a\x1b]0;x\x07/\nSectors: 0\n"),
            "saved in /a" + kFffd + "]0;x" + kFffd + "/\nSectors: 0\n");
}

}  // namespace
}  // namespace orlamo
