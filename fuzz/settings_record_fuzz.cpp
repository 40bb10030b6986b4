// The settings record and the folder texts on arbitrary bytes: a damaged
// or foreign settings file must read as some record, and the folder
// encoding must give back what it was given.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/folder_encoding.h"
#include "common/message_table.h"
#include "common/settings_record.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace orlamo;
  SettingsRecordBytes bytes{};
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  const SettingsRecord record = SettingsRecordFromBytes(bytes);
  FUZZ_CHECK(SettingsRecordToBytes(record) == bytes);
  FUZZ_CHECK(IsLanguageNumber(LanguageOf(record)));
  const FolderResult folder = InstallFolderOf(record);
  if (folder.ok) FUZZ_CHECK(folder.folder.size() < kFolderFieldSize && folder.folder.find('\0') == std::string::npos);

  const std::string text(reinterpret_cast<const char *>(data), size);
  // The stored form turns any run of backslashes into one on reading, so
  // only texts without such a run come back unchanged.
  const bool faithful = text.find("\\\\") == std::string::npos;
  if (faithful) FUZZ_CHECK(DecodeFolder(EncodeFolder(text)) == text);
  const std::string decoded = DecodeFolder(text);
  FUZZ_CHECK(decoded.size() <= text.size());
  FUZZ_CHECK(DecodeFolder(decoded) == decoded);
  const InstallerRecordResult made = MakeInstallerSettingsRecord(1 + static_cast<int>(size % 6), text);
  if (made.ok && faithful) {
    const FolderResult back = InstallFolderOf(made.record);
    FUZZ_CHECK(back.ok && back.folder == text);
  }
  return 0;
}
