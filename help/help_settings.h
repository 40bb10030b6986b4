#pragma once
// What the help viewer takes from the shared settings file: the language
// and the folder that holds the topic files.

#include <functional>
#include <string>
#include <string_view>

namespace orlamo::help {

inline constexpr std::string_view kSettingsOpenError = "Could't open configuration file. Disk error";

struct HelpSettings {
  int language = 1;         // always 1 to 6
  std::string topicFolder;  // decoded; file names are appended directly
};

// Reads the settings file with no existence or check-value test. When it
// cannot be opened, `report` gets the open error and the default record
// (English, no folder) is used; a damaged folder field is reported and
// left empty. A language outside 1 to 6 reads as English.
HelpSettings LoadHelpSettings(const std::function<void(std::string_view)> &report);

}  // namespace orlamo::help
