#pragma once
// One code point appended to a UTF-8 text; one that is no character (a
// surrogate, past U+10FFFF) as U+FFFD.

#include <string>

namespace orlamo::documents {

void AppendUtf8(std::string &out, char32_t code);

}  // namespace orlamo::documents
