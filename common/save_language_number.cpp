/*
 * Loads the stored record over the defaults, sets its language and writes it back. The
 * missing-file message goes through the sink when the read fails and again when the write fails.
 */
#include "common/save_language_number.h"

#include "common/message_table.h"
#include "common/message_tables.h"

namespace orlamo {

SettingsWriteResult SaveLanguageNumber(const std::string &path, int language,
                                       const MessageSink &sink) {
  const auto reportMissing = [&] {
    if (sink) sink(texts::kSettingsCaption, PickText(texts::kMissingFile, language));
  };
  SettingsRecord record = MakeDefaultSettingsRecord();
  // A failed read leaves the default record as it was.
  if (!SettingsFileExists(path) || !ReadSettingsRecord(path, record)) reportMissing();
  record.languageNumber = static_cast<std::int8_t>(ValidLanguageOrEnglish(language));
  const SettingsWriteResult result = WriteSettingsRecord(path, record);
  if (!result.ok()) reportMissing();
  return result;
}

}  // namespace orlamo
