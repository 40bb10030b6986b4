/*
 * Checks the translated message tables against rules the windows depend on. Every table in the
 * catalogue must have an empty slot 0 and a non-empty, well-formed UTF-8 text for each language.
 * Each formatted text must take the same printf conversions, in the same order, as its English
 * text. Numbers outside the language range must give English, and the about title must be the
 * product name framed only by spaces. A small UTF-8 checker and a conversion extractor do the
 * byte-level work these tests share.
 */
#include "common/message_tables.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "common/about_text.h"

namespace orlamo {
namespace {

// Walks the text one sequence at a time. The lead byte's top bits give the length: 0xxxxxxx means
// one byte, 110xxxxx two, 1110xxxx three and 11110xxx four. Every following byte must then match
// 10xxxxxx. It checks the form only, so overlong encodings and surrogate code points still pass.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // For example, 0xC3 >> 5 is 0x6, so 0xC3 opens a two-byte sequence, and 0xE2 >> 4 is 0xE, so
    // 0xE2 opens a three-byte one. A stray continuation byte or a lead of 11111xxx gives length 0.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A sequence cut short by the end of the text fails here, before any continuation byte past
    // the end is read.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    i += length;
  }
  return true;
}

// Each name labels the SCOPED_TRACE output, so a failure points at the table by a readable name
// rather than by an address.
const std::pair<const char *, const MessageTable *> kCatalogue[] = {
    {"start-tip", &texts::kStartTip},
    {"stop-tip", &texts::kStopTip},
    {"language-tip", &texts::kLanguageTip},
    {"help-tip", &texts::kHelpTip},
    {"restart", &texts::kRestartNeeded},
    {"missing-file", &texts::kMissingFile},
    {"destination-prompt", &texts::kDestinationPrompt},
    {"safe-mode", &texts::kSafeModeText},
    {"normal-mode", &texts::kNormalModeText},
    {"thorough-mode", &texts::kThoroughModeText},
    {"thorough-whole-disk", &texts::kThoroughWholeDisk},
    {"first-sector-label", &texts::kFirstSectorLabel},
    {"sector-count-label", &texts::kSectorCountLabel},
    {"no-destination", &texts::kNoDestination},
    {"stop-question", &texts::kStopQuestion},
    {"folder-picker-title", &texts::kFolderPickerTitle},
    {"destination-full", &texts::kDestinationFull},
    {"destination-busy", &texts::kDestinationBusy},
    {"same-disk-question", &texts::kSameDiskQuestion},
    {"same-disk-refused", &texts::kSameDiskRefused},
    {"thorough-foreign-index", &texts::kThoroughForeignIndex},
    {"progress-line", &texts::kProgressLine},
    {"sectors-read-line", &texts::kSectorsReadLine},
    {"rate-line", &texts::kRateLine},
    {"time-left-line", &texts::kTimeLeftLine},
    {"time-left-failing", &texts::kTimeLeftFailingLine},
    {"unreadable-line", &texts::kUnreadableLine},
    {"unreadable-report", &texts::kUnreadableReport},
    {"disk-stopped-answering", &texts::kDiskStoppedAnswering},
    {"disk-changed-size", &texts::kDiskChangedSize},
    {"output-went-on", &texts::kOutputWentOn},
    {"thorough-documents-line", &texts::kThoroughDocumentsLine},
    {"nothing-to-resume", &texts::kNothingToResume},
    {"map-of-another-disk", &texts::kMapOfAnotherDisk},
    {"resume-thorough", &texts::kResumeThorough},
    {"resume-mismatch", &texts::kResumeMismatch},
    {"gpt-partitions-left-out", &texts::kGptPartitionsLeftOut},
    {"name-of-another-user", &texts::kNameOfAnotherUser},
    {"name-writable-by-others", &texts::kNameWritableByOthers},
    {"name-not-plain", &texts::kNameNotPlain},
    {"destination-unusable", &texts::kDestinationUnusable},
    {"drive-access-denied", &texts::kDriveAccessDenied},
    {"is-a-directory", &texts::kIsADirectory},
    {"not-a-disk", &texts::kNotADiskOrImage},
    {"under-one-sector", &texts::kUnderOneSector},
    {"about-title", &texts::kAboutTitle},
    {"about-blank", &texts::kAboutBlank},
    {"about-description", &texts::kAboutDescription},
};

// Every language has a text of its own in every table, slot 0 stays empty,
// and the sources hold the texts as UTF-8 for the windows to show.
TEST(MessageTables, EveryLanguageHasItsText) {
  for (const auto &[name, table] : kCatalogue) {
    SCOPED_TRACE(name);
    // Slot 0 must stay empty while every language slot is filled, so a text placed in slot 0 by
    // mistake is caught.
    EXPECT_TRUE((*table)[0].empty());
    // The loop relies on the language constants being consecutive integers from kEnglish to
    // kRomanian.
    for (int language = kEnglish; language <= kRomanian; ++language) {
      SCOPED_TRACE(language);
      // The text is fetched through PickText with the language number, so the lookup is tested as
      // well as the array contents.
      EXPECT_FALSE(PickText(*table, language).empty());
      EXPECT_TRUE(IsValidUtf8(PickText(*table, language)));
    }
  }
}

// The printf conversions of a text, in order ("%s%d" for "%s ... %2d").
std::string Conversions(std::string_view text) {
  // After each '%', flags, width, precision and the l modifier are skipped, and the next character
  // is taken as the conversion. So "%-10lu" yields 'u' and "%2d" yields 'd'.
  std::string found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    std::size_t j = i + 1;
    while (j < text.size() && std::string_view("-+ #0123456789.l").find(text[j]) != std::string_view::npos) ++j;
    // A "%%" is a literal percent and adds nothing, and neither does a '%' at the very end.
    // Setting i to j lets the loop's ++i step past the character just examined.
    if (j < text.size() && text[j] != '%') found += text[j];
    i = j;
  }
  return found;
}

// A translation that drops, adds or swaps an argument prints garbage or
// reads past the arguments it is given.
TEST(MessageTables, EveryLanguageTakesTheArgumentsOfTheEnglishText) {
  const std::pair<const char *, const MessageTable *> formatted[] = {
      {"drive-access-denied", &texts::kDriveAccessDenied}, {"is-a-directory", &texts::kIsADirectory},
      {"not-a-disk", &texts::kNotADiskOrImage},            {"under-one-sector", &texts::kUnderOneSector},
      {"completed-with-path", &texts::kCompletedWithPath}, {"aborted-with-path", &texts::kAbortedWithPath},
      {"completed", &texts::kCompleted},                   {"aborted", &texts::kAborted},
      {"time-line", &texts::kTimeLine},                    {"percent-line", &texts::kPercentLine},
      {"thorough-foreign-index", &texts::kThoroughForeignIndex},
      {"progress-line", &texts::kProgressLine},
      {"sectors-read-line", &texts::kSectorsReadLine},
      {"rate-line", &texts::kRateLine},
      {"time-left-line", &texts::kTimeLeftLine},
      {"unreadable-line", &texts::kUnreadableLine},
      {"unreadable-report", &texts::kUnreadableReport},
      {"disk-stopped-answering", &texts::kDiskStoppedAnswering},
      {"disk-changed-size", &texts::kDiskChangedSize},
      {"output-went-on", &texts::kOutputWentOn},
      {"thorough-documents-line", &texts::kThoroughDocumentsLine},
      {"nothing-to-resume", &texts::kNothingToResume},
      {"map-of-another-disk", &texts::kMapOfAnotherDisk},
      {"resume-thorough", &texts::kResumeThorough},
      {"resume-mismatch", &texts::kResumeMismatch},
      {"gpt-partitions-left-out", &texts::kGptPartitionsLeftOut},
      {"name-of-another-user", &texts::kNameOfAnotherUser},
      {"name-writable-by-others", &texts::kNameWritableByOthers},
      {"name-not-plain", &texts::kNameNotPlain},
      {"destination-unusable", &texts::kDestinationUnusable},
  };
  for (const auto &[name, table] : formatted) {
    SCOPED_TRACE(name);
    const std::string english = Conversions(PickText(*table, kEnglish));
    // The English text must itself hold conversions; otherwise two empty results would compare
    // equal without checking anything.
    EXPECT_FALSE(english.empty());
    // Each translation is compared with English as the reference. A translation that writes the
    // number before the string would yield "ds" against "sd" and fail.
    for (int language = kFrench; language <= kRomanian; ++language)
      EXPECT_EQ(Conversions(PickText(*table, language)), english) << language;
  }
}

TEST(MessageTables, NumberOutsideOneToSixPicksEnglish) {
  // These cover zero, the first number past the last language, and negatives down to the ends of a
  // signed byte's range. Each must give the English text.
  for (const int language : {0, 7, -1, 127, -128}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(PickText(texts::kMissingFile, language), PickText(texts::kMissingFile, kEnglish));
  }
}

// The title is the product name framed by blanks only; a slip in the
// blank counts would show as a name out of place or a stray character.
TEST(AboutText, TitleIsTheNameFramedByBlanks) {
  for (int language = kEnglish; language <= kRomanian; ++language) {
    SCOPED_TRACE(language);
    const std::string_view title = PickText(texts::kAboutTitle, language);
    // Once the name is found, the first and last non-blank characters must be exactly the name's
    // own, so nothing but spaces can sit on either side of it.
    const std::size_t at = title.find(texts::kProductName);
    ASSERT_NE(at, std::string_view::npos);
    EXPECT_EQ(title.find_first_not_of(' '), at);
    EXPECT_EQ(title.find_last_not_of(' '), at + texts::kProductName.size() - 1);
    // The blank line must be spaces only; an empty text also passes, since find_first_not_of then
    // returns npos.
    EXPECT_EQ(PickText(texts::kAboutBlank, language).find_first_not_of(' '), std::string_view::npos);
  }
}

}  // namespace
}  // namespace orlamo
