/*
 * Builds, writes and reads back a ddrescue-style map. The runner marks byte stretches in disk
 * order through Mark, and Text renders them with '?' filling every gap and the tail up to the
 * disk's size. Load parses such text back, keeping the checkpoint comment and the stretches before
 * its sector so a pass can go on from there. ParseMapStretches reads only the position lines and
 * rejects the whole text on any malformed one.
 */
#include "dravik/recovery/runner/rescue_map.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace orlamo {
namespace {

constexpr std::string_view kCheckpointTag = "checkpoint:";

// The value of `name=` in a line of such fields.
std::optional<std::uint64_t> Field(std::string_view line, std::string_view name) {
  // The leading space keeps a name from matching the tail of a longer field name, so a field must
  // be preceded by a space.
  const std::string key = " " + std::string(name) + "=";
  const std::size_t at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  const char *first = line.data() + at + key.size();
  const auto [end, error] = std::from_chars(first, line.data() + line.size(), value);
  // A field with no digits after the equals sign, or one too large for 64 bits, counts as absent.
  if (error != std::errc() || end == first) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> Hex(std::string_view text) {
  // Only 0x-prefixed hex is accepted, and every character after the prefix must be a hex digit, so
  // 0x10k fails.
  if (text.substr(0, 2) != "0x" && text.substr(0, 2) != "0X") return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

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
    // A stretch starting inside what is already marked is dropped, neither merged nor overwritten.
    if (from < last.from + last.size) return;
    // Adjacent stretches of the same status merge: Mark(0,512,'+') then Mark(512,512,'+') leave
    // one stretch of 1024 bytes, so the list grows only where the status changes.
    if (from == last.from + last.size && last.status == status) {
      last.size += size;
      return;
    }
  }
  stretches_.push_back({from, size, status});
}

std::string RescueMap::Text(std::uint64_t position, bool finished, const std::optional<Checkpoint> &checkpoint) const {
  std::string text = "# Mapfile. Created by dravik-recover\n";
  text += finished ? "# Finished\n" : "# Reading the disk once, forwards\n";
  if (checkpoint) {
    text += "# " + std::string(kCheckpointTag) + " sector=" + std::to_string(checkpoint->sector) +
            " disk=" + std::to_string(checkpoint->deviceBytes) + " " + checkpoint->output + "\n";
  }
  text += "# current_pos  current_status  current_pass\n";
  char status[64];
  // The status line shows '+' once finished and '?' while reading, and always reports pass 1.
  std::snprintf(status, sizeof status, "0x%08" PRIX64 "     %c               1\n", position, finished ? '+' : '?');
  text += status;
  text += "#      pos        size  status\n";
  std::uint64_t at = 0;
  for (const Stretch &s : stretches_) {
    // Gaps between marked stretches are written as untried '?' stretches.
    if (s.from > at) AppendLine(text, at, s.from - at, '?');
    AppendLine(text, s.from, s.size, s.status);
    at = s.from + s.size;
  }
  // With the size unknown, the map ends at the last marked byte.
  const std::uint64_t end = deviceBytes_.value_or(at);
  if (end > at) AppendLine(text, at, end - at, '?');
  return text;
}

std::uint64_t RescueMap::UnreadableBytes() const {
  std::uint64_t bytes = 0;
  for (const Stretch &s : stretches_)
    if (s.status == '-' || s.status == '*') bytes += s.size;
  return bytes;
}

std::optional<std::vector<MapStretch>> ParseMapStretches(std::string_view text) {
  std::vector<MapStretch> stretches;
  bool statusSeen = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    // The first non-comment line is the status line, not a stretch, and is skipped.
    if (!statusSeen) {
      statusSeen = true;
      continue;
    }
    const std::vector<std::string_view> words = Words(line);
    // Each stretch line must have exactly a position, a size and a one-character status.
    if (words.size() != 3 || words[2].size() != 1) return std::nullopt;
    const auto from = Hex(words[0]), size = Hex(words[1]);
    if (!from || !size) return std::nullopt;
    stretches.push_back({*from, *size, words[2][0]});
  }
  return stretches;
}

std::optional<RescueMap::Loaded> RescueMap::Load(std::string_view text) {
  std::optional<Checkpoint> checkpoint;
  std::size_t start = 0;
  while (start < text.size() && !checkpoint) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Only the first checkpoint comment is used; the loop stops once one is parsed.
    if (line.substr(0, 2 + kCheckpointTag.size()) != "# " + std::string(kCheckpointTag)) continue;
    const auto sector = Field(line, "sector");
    const auto disk = Field(line, "disk");
    const std::size_t outputAt = line.find(' ', line.find(" disk=") + 1);
    // A checkpoint line missing either number makes the whole map unusable.
    if (!sector || !disk) return std::nullopt;
    checkpoint = Checkpoint{*sector, *disk, outputAt == std::string_view::npos ? std::string()
                                                                              : std::string(line.substr(outputAt + 1))};
  }
  const std::optional<std::vector<MapStretch>> stretches = ParseMapStretches(text);
  if (!checkpoint || !stretches) return std::nullopt;
  Loaded loaded{RescueMap(checkpoint->deviceBytes), *checkpoint};
  // Checkpoint sectors are 512 bytes, so sector 4 means only bytes below 2048 are kept.
  const std::uint64_t reached = checkpoint->sector * 512;
  for (const MapStretch &s : *stretches) {
    if (s.status == '?' || s.from >= reached) continue;
    // A stretch crossing the checkpoint is cut, so one from 1536 with size 1024 keeps 512 bytes;
    // '?' stretches are skipped because Text fills gaps again.
    loaded.map.Mark(s.from, std::min(s.size, reached - s.from), s.status);
  }
  return loaded;
}

}  // namespace orlamo
