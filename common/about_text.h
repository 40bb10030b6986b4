#pragma once
// The lines of the About box's scrolling text, one table per line kind.
// The blanks around the title centre it in the box for each language.

#include "common/message_table.h"

namespace orlamo::texts {

inline constexpr std::string_view kProductName = "Tekvora OrlamoRecovery";

extern const MessageTable kAboutTitle;
extern const MessageTable kAboutBlank;
extern const MessageTable kAboutDescription;

}  // namespace orlamo::texts
