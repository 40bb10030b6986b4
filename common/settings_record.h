#pragma once
// The record of the shared settings file, laid out byte for byte as every
// program of the suite reads it: 420 bytes of record, then a 4-byte check
// value. Integers are little-endian; the record is (de)serialised field by
// field, never by copying a struct, so the layout does not hang on padding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orlamo {

constexpr std::size_t kSettingsRecordSize = 420;
constexpr std::size_t kSettingsFileSize = 424;  // record + check value
constexpr std::size_t kFolderFieldSize = 200;   // text and its NUL
constexpr std::size_t kMaxEncodedFolderLength = kFolderFieldSize - 1;

// Byte offsets of the fields in the file.
namespace settings_offset {
constexpr std::size_t kMagic = 0;
constexpr std::size_t kReservedText = 4;
constexpr std::size_t kReservedValue1 = 204;
constexpr std::size_t kReservedValue2 = 208;
constexpr std::size_t kReservedValue3 = 212;
constexpr std::size_t kLanguageNumber = 216;
constexpr std::size_t kInstallFolder = 217;
constexpr std::size_t kPadding = 417;
constexpr std::size_t kCheckValue = 420;
}  // namespace settings_offset

// Writers fill unused text bytes with 'a'.
constexpr char kFillerByte = 0x61;

struct SettingsRecord {
  std::array<char, 4> magic{};
  std::array<char, 200> reservedText{};
  std::int32_t reservedValue1 = 0;
  std::int32_t reservedValue2 = 0;
  std::int32_t reservedValue3 = 0;
  // Raw as stored: a damaged or foreign file may hold any value here; read
  // it through LanguageOf.
  std::int8_t languageNumber = 0;
  // Encoded folder text (see EncodeFolder), NUL-terminated within the field.
  std::array<char, kFolderFieldSize> installFolder{};
  std::array<std::uint8_t, 3> padding{};
};

using SettingsRecordBytes = std::array<std::uint8_t, kSettingsRecordSize>;
using SettingsFileBytes = std::array<std::uint8_t, kSettingsFileSize>;

SettingsRecordBytes SettingsRecordToBytes(const SettingsRecord &record);
SettingsRecord SettingsRecordFromBytes(const SettingsRecordBytes &bytes);

// The check value stored after the record: its last byte (the last padding
// byte) sign-extended to 32 bits.
std::int32_t CheckValueOf(const SettingsRecord &record);

// The 424 bytes of a settings file holding this record.
SettingsFileBytes SettingsFileBytesOf(const SettingsRecord &record);

// The record's language number, English when it lies outside 1 to 6.
int LanguageOf(const SettingsRecord &record);

// English, no installation folder: what a program falls back to, and what
// repairs a missing or damaged file.
SettingsRecord MakeDefaultSettingsRecord();

struct FolderResult {
  bool ok = false;
  std::string folder;  // decoded folder when ok
  std::string error;   // why not, when !ok
};

struct InstallerRecordResult {
  bool ok = false;
  SettingsRecord record;
  std::string error;
};

// The record the installer writes: `installFolder` is the plain folder
// (ending with its separator), stored encoded. Refused when the folder
// holds a NUL or its encoded form does not fit the field.
InstallerRecordResult MakeInstallerSettingsRecord(int language,
                                                  std::string_view installFolder);

// The installation folder of a record, decoded. Refused when the field has
// no NUL within its 200 bytes (a damaged or foreign file).
FolderResult InstallFolderOf(const SettingsRecord &record);

}  // namespace orlamo
