#pragma once
// printf-style formatting of a text picked from a message table into a
// std::string of whatever length the result needs.

#include <cstdio>
#include <string>
#include <string_view>

namespace orlamo {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
// The format comes from the program's own tables, never from input.
template <typename... Args>
std::string FormatText(std::string_view format, Args... args) {
  const std::string fmt(format);
  const int needed = std::snprintf(nullptr, 0, fmt.c_str(), args...);
  if (needed <= 0) return {};
  std::string out(static_cast<std::size_t>(needed) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt.c_str(), args...);
  out.resize(static_cast<std::size_t>(needed));
  return out;
}
#pragma GCC diagnostic pop

}  // namespace orlamo
