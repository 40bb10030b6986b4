#pragma once
// The safe-mode pass: the selected disk from its first sector on, until the
// reads fail too often past its end or the user stops it.

#include <cstdint>
#include <optional>
#include <string>

#include "dravik/recovery/pass_context.h"

namespace orlamo {

// The drive number an item text names: the code of the character after the
// first '8', plus 0x50 ("Hard disk 0x81" names 0x81). Nothing without an '8'
// followed by a character.
std::optional<std::uint16_t> DriveNumberFromItemText(const std::string &text);

// The opened drive a selected item names: nothing when no item is selected
// or its text names no opened drive (which would only fail every block).
struct SelectedDisk {
  std::uint16_t drive;
  BlockDevice *device;
};
std::optional<SelectedDisk> SelectedDiskOf(const std::optional<TreeItem> &item, const PhysicalDrives &drives);

// Asks the start question; true for Yes.
bool StartConfirmed(WindowSide &window);

PassOutcome RunWholeDiskPass(PassContext &pass);

}  // namespace orlamo
