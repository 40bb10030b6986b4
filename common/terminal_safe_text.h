#pragma once
// Text that came off a disk, made safe to print on a terminal: a disk's
// bytes may hold escape sequences (C0 and C1 controls, in UTF-8 or as bare
// bytes) that clear the screen or retitle the window, and bidirectional
// overrides that make a line read otherwise than it is. Each such
// character becomes U+FFFD, a tab a space; bytes that are no UTF-8 become
// U+FFFD too, so what is printed is what the file holds, never a command.

#include <string>
#include <string_view>

namespace orlamo {

std::string TerminalSafe(std::string_view text);
// The same for a text of several lines: its line feeds stay.
std::string TerminalSafeLines(std::string_view text);

// Whether the code point would act on a terminal or reorder the text.
bool IsTerminalControl(char32_t codePoint);

}  // namespace orlamo
