#pragma once
// Reading and writing the one machine-wide settings file. Every access
// opens, reads or writes the whole file and closes it at once; there is no
// locking between programs, so a write replaces the file atomically and a
// reader sees either the old or the new 424 bytes.

#include <string>

#include "common/settings_record.h"

namespace orlamo {

inline constexpr char kSettingsFileName[] = "propORLAMO.pro";
inline constexpr char kSystemDirVariable[] = "ORLAMO_SYSTEM_DIR";
inline constexpr char kDefaultSystemDir[] = "/etc";

struct SettingsPathResult {
  bool ok = false;
  std::string path;   // when ok
  std::string error;  // when !ok
};

// $ORLAMO_SYSTEM_DIR (default /etc; an empty value counts as unset) +
// "/propORLAMO.pro". Refused when the path, with room for the temporary
// name a write uses beside it, would not fit the system's path limit.
SettingsPathResult SettingsFilePath();

// True when a regular file (or a link to one) of that name exists.
bool SettingsFileExists(const std::string &path);

// Overlays the record with the file's first 420 bytes. A shorter file
// leaves the rest of the record as it was. False, with the record
// untouched, when the file cannot be opened or is not a regular file.
bool ReadSettingsRecord(const std::string &path, SettingsRecord &record);

// True when the stored check value (missing bytes count as 0) equals byte
// 419 sign-extended. A file shorter than a whole record never passes: it
// was cut short, whatever its last byte holds.
bool CheckSettingsFile(const std::string &path);

enum class SettingsWriteStatus {
  kWritten,
  // Nothing could be opened for writing: the folder is missing or not
  // writable, or the existing file is not writable. The file is untouched.
  kOpenFailed,
  // A new file was opened, but the record could not be written and put in
  // place. The old file is untouched.
  kWriteFailed,
};

struct SettingsWriteResult {
  SettingsWriteStatus status = SettingsWriteStatus::kOpenFailed;
  std::string detail;  // the system's reason when not written
  bool ok() const { return status == SettingsWriteStatus::kWritten; }
};

// Writes the record and its check value: 424 bytes, written to a new file
// beside the old one, flushed to disk and renamed over it. The file keeps
// the permission bits of the one it replaces.
SettingsWriteResult WriteSettingsRecord(const std::string &path, const SettingsRecord &record);

// The language number of the settings file when one exists and can be
// read (English for a number outside 1 to 6), else `fallback`.
int LanguageFromSettingsOr(int fallback);

}  // namespace orlamo
