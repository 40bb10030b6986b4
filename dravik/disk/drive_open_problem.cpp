/*
 * Words a failed or refused drive open for a person. A path that is no disk gets its kind named,
 * and a refused open gets the rights message with the system's error text. Anything else is left
 * to the caller.
 */
#include "dravik/disk/drive_open_problem.h"

#include <cerrno>
#include <cstring>

#include "common/format_text.h"
#include "common/message_tables.h"

namespace orlamo {

std::optional<std::string> DriveOpenProblem(const std::string &path, const OpenResult &opened, int language) {
  switch (opened.notADisk) {
    case NotADisk::kDirectory:
      return FormatText(PickText(texts::kIsADirectory, language), path.c_str());
    case NotADisk::kOtherKind:
      return FormatText(PickText(texts::kNotADiskOrImage, language), path.c_str());
    case NotADisk::kUnderOneSector:
      return FormatText(PickText(texts::kUnderOneSector, language), path.c_str());
    case NotADisk::kNone:
      break;
  }
  // Only permission errors get text here; ENOENT, EIO and the like return nothing.
  if (opened.error != EACCES && opened.error != EPERM) return std::nullopt;
  return FormatText(PickText(texts::kDriveAccessDenied, language), path.c_str(), std::strerror(opened.error));
}

std::optional<std::string> DriveOpenProblem(const PhysicalDrives &drives, int opened, int language) {
  // `opened` is the index of the drive that stopped the loop; one past the path list was never
  // tried, so there is nothing to say.
  if (opened < 0 || static_cast<std::size_t>(opened) >= drives.PathCount()) return std::nullopt;
  return DriveOpenProblem(drives.PathOf(opened), drives.LastOpen(), language);
}

}  // namespace orlamo
