#pragma once
// Decoding of the 8-bit texts the topic files are stored in.

#include <string>
#include <string_view>

namespace orlamo::help {

// The UTF-8 form of a Windows-1252 text. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) and NUL become U+FFFD, so a
// damaged file still shows, with a mark where its bytes make no sense.
std::string DecodeWindows1252(std::string_view bytes);

}  // namespace orlamo::help
