#pragma once
// Texts of the main window that the recovery engine never shows.

#include <array>

#include "common/message_table.h"

namespace orlamo::texts {

// Caption of the boxes that name no caption of their own: the program's name.
inline constexpr std::string_view kProgramTitle = "Dravik";
// Item of the window's context menu that opens the small About dialog.
inline constexpr std::string_view kAboutMenuItem = "&About TekvoraOrlamoRecovery";
inline constexpr std::string_view kImageListProblem = "Problem in creating ImageList Ctrl";
inline constexpr std::string_view kHostRefused = "Available only for Windows NT/2000/Xp  ";

// Labels of the language menu, in language order.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageMenuLabels = {
    "English", "Francais", "Deutch", "Italiano", "Espagniol", "Romana"};

// A chosen folder whose path, with the output file names, the system cannot take.
extern const MessageTable kFolderPathTooLong;

}  // namespace orlamo::texts
