#pragma once
// The program's texts are UTF-8 in std::string_view; Qt shows QString.

#include <QString>
#include <string_view>

namespace orlamo {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orlamo
