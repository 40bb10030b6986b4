#pragma once
// The tables print counts with %d and %ld; sector numbers and sizes are
// unsigned 32-bit and byte totals can pass 2^31 kB. Counts are therefore
// printed as long long: every d or u conversion of the format is widened,
// and the caller passes long long values for them.

#include <string>
#include <string_view>

#include "common/format_text.h"

namespace orlamo {

inline std::string WidenDecimalConversions(std::string_view format) {
  std::string out;
  out.reserve(format.size() + 8);
  for (std::size_t i = 0; i < format.size(); ++i) {
    out += format[i];
    if (format[i] != '%') continue;
    std::size_t j = i + 1;
    while (j < format.size() && std::string_view("-+ #0123456789.").find(format[j]) != std::string_view::npos)
      out += format[j++];
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
    if (j < format.size() && (format[j] == 'd' || format[j] == 'u')) {
      out += "lld";
    } else if (j < format.size()) {
      out += format[j];
    }
    i = j;
  }
  return out;
}

template <typename... Args>
std::string FormatCounts(std::string_view format, Args... args) {
  return FormatText(WidenDecimalConversions(format), args...);
}

}  // namespace orlamo
