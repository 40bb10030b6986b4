/*
 * Tells whether a 512-byte sector is a boot record or a FAT directory sector, so the scanner can
 * treat it as zeros. A boot record needs 55 AA in its last two bytes and a control byte before
 * them; a directory sector needs every 32-byte slot, up to the first all-zero one, to read as a
 * long-name or short-name entry.
 */
#include "dravik/recovery/thorough/structure_sector.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace orlamo::thorough {
namespace {

constexpr std::size_t kSlotBytes = 32;

bool IsBootRecord(const std::uint8_t *s) {
  if (s[510] != 0x55 || s[511] != 0xAA) return false;
  // Tab, line feed, form feed and carriage return are not counted as control bytes here.
  return std::any_of(s, s + 510, [](std::uint8_t b) { return b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1F); });
}

bool IsShortNameByte(std::uint8_t b) {
  if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b >= 0x80 || b == 0x05) return true;
  return std::string_view(" !#$%&'()-@^_`{}~.").find(static_cast<char>(b)) != std::string_view::npos;
}

bool IsLongNameSlot(const std::uint8_t *slot) { return slot[11] == 0x0F && slot[12] == 0 && slot[26] == 0 && slot[27] == 0; }

bool IsShortNameSlot(const std::uint8_t *slot) {
  // The two top attribute bits must be clear, and a name may not start with 00 or a space.
  if ((slot[11] & 0xC0) != 0 || slot[0] == 0x00 || slot[0] == 0x20) return false;
  // Bytes 12 to 31 must hold at least one zero.
  if (std::find(slot + 12, slot + kSlotBytes, 0) == slot + kSlotBytes) return false;
  return std::all_of(slot, slot + 11, IsShortNameByte);
}

bool IsEmptySlot(const std::uint8_t *slot) {
  return std::all_of(slot, slot + kSlotBytes, [](std::uint8_t b) { return b == 0; });
}

bool IsDirectory(const std::uint8_t *s) {
  std::size_t valid = 0;
  for (std::size_t at = 0; at < kSectorBytes; at += kSlotBytes) {
    const std::uint8_t *slot = s + at;
    if (IsEmptySlot(slot)) break;
    if (!IsLongNameSlot(slot) && !IsShortNameSlot(slot)) return false;
    ++valid;
  }
  // A sector whose first slot is all zeros is not a directory.
  return valid > 0;
}

}  // namespace

bool IsStructureSector(const std::uint8_t *sector) { return IsBootRecord(sector) || IsDirectory(sector); }

}  // namespace orlamo::thorough
