/*
 * Turns a picked folder into a form ending in exactly one '/' and checks that both output file
 * names fit after it.
 */
#include "dravik/shell/destination.h"

#include "dravik/recovery/recovery_output.h"
#include "dravik/shell/program_files.h"

namespace orlamo {

std::optional<std::string> StoredDestination(std::string_view chosen) {
  std::string folder(chosen);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The loop keeps one character, so only empty input ends here; "/" stays "/", and "a//" becomes
  // "a/".
  if (folder.empty()) return std::nullopt;
  if (folder.back() != '/') folder += '/';
  if (!PathFits(folder, kTextFileName) || !PathFits(folder, kDocumentFileName)) return std::nullopt;
  return folder;
}

}  // namespace orlamo
