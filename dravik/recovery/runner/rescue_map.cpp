#include "dravik/recovery/runner/rescue_map.h"

#include <cinttypes>
#include <cstdio>

namespace orlamo {
namespace {

void AppendLine(std::string &text, std::uint64_t from, std::uint64_t size, char status) {
  char line[64];
  std::snprintf(line, sizeof line, "0x%08" PRIX64 "  0x%08" PRIX64 "  %c\n", from, size, status);
  text += line;
}

}  // namespace

void RescueMap::Mark(std::uint64_t from, std::uint64_t size, char status) {
  if (size == 0) return;
  if (!stretches_.empty()) {
    Stretch &last = stretches_.back();
    if (from < last.from + last.size) return;
    if (from == last.from + last.size && last.status == status) {
      last.size += size;
      return;
    }
  }
  stretches_.push_back({from, size, status});
}

std::string RescueMap::Text(std::uint64_t position, bool finished) const {
  std::string text = "# Mapfile. Created by dravik-recover\n";
  text += finished ? "# Finished\n" : "# Reading the disk once, forwards\n";
  text += "# current_pos  current_status  current_pass\n";
  char status[64];
  std::snprintf(status, sizeof status, "0x%08" PRIX64 "     %c               1\n", position, finished ? '+' : '?');
  text += status;
  text += "#      pos        size  status\n";
  std::uint64_t at = 0;
  for (const Stretch &s : stretches_) {
    if (s.from > at) AppendLine(text, at, s.from - at, '?');
    AppendLine(text, s.from, s.size, s.status);
    at = s.from + s.size;
  }
  const std::uint64_t end = deviceBytes_.value_or(at);
  if (end > at) AppendLine(text, at, end - at, '?');
  return text;
}

}  // namespace orlamo
