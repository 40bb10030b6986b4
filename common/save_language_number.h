#pragma once
// The main program's update of the stored language.

#include <string>

#include "common/message_sink.h"
#include "common/settings_file.h"

namespace orlamo {

// Stores `language` in the settings file, carrying the other fields over
// from the file. When the file is missing or cannot be read, the
// missing-file message (in `language`) goes to `sink` and the default
// record is written with the new language; when the write fails, the
// message goes to `sink` once more. Returns the write's result.
SettingsWriteResult SaveLanguageNumber(const std::string &path, int language,
                                       const MessageSink &sink);

}  // namespace orlamo
