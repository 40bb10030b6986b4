/*
 * Converts SettingsRecord to and from the fixed 420-byte layout, field by field at the
 * settings_offset positions, and appends the 4-byte check value to form the 424-byte file. It also
 * builds the two records the suite writes: the default one and the installer's. CommonRecord sets
 * the fields both share, and the two makers differ in reservedValue2, reservedValue3 and the
 * folder text. InstallFolderOf reverses the folder encoding on read.
 */
#include "common/settings_record.h"

#include <algorithm>
#include <cstring>

#include "common/folder_encoding.h"
#include "common/message_table.h"

namespace orlamo {

namespace {

// Stores the value little-endian through its unsigned bits: -1 gives FF FF FF FF, and 260 gives 04
// 01 00 00.
void PutInt32(SettingsRecordBytes &bytes, std::size_t at, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Rebuilds the unsigned word low byte first and reinterprets it as signed, the inverse of
// PutInt32.
std::int32_t GetInt32(const SettingsRecordBytes &bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u |= std::uint32_t{bytes[at + i]} << (8 * i);
  return static_cast<std::int32_t>(u);
}

// Copies all N chars starting at `at`; the offsets and array sizes in the header keep the end
// within the 420 bytes (the folder ends at 217 + 200 = 417).
template <std::size_t N>
void PutChars(SettingsRecordBytes &bytes, std::size_t at, const std::array<char, N> &chars) {
  std::transform(chars.begin(), chars.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 [](char c) { return static_cast<std::uint8_t>(c); });
}

template <std::size_t N>
void GetChars(const SettingsRecordBytes &bytes, std::size_t at, std::array<char, N> &chars) {
  std::transform(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + N), chars.begin(),
                 [](std::uint8_t b) { return static_cast<char>(b); });
}

// Writers leave the reserved text empty and fill the rest with 'a'.
void FillReservedText(SettingsRecord &record) {
  record.reservedText.fill(kFillerByte);
  record.reservedText[0] = '\0';
}

SettingsRecord CommonRecord(int language) {
  SettingsRecord record;
  record.magic = {'R', 'E', 'C', '\0'};
  FillReservedText(record);
  record.reservedValue1 = 1;
  record.languageNumber = static_cast<std::int8_t>(ValidLanguageOrEnglish(language));
  return record;
}

}  // namespace

SettingsRecordBytes SettingsRecordToBytes(const SettingsRecord &record) {
  namespace at = settings_offset;
  // Zero-initialised, although the fields below then write every one of the 420 bytes.
  SettingsRecordBytes bytes{};
  PutChars(bytes, at::kMagic, record.magic);
  PutChars(bytes, at::kReservedText, record.reservedText);
  PutInt32(bytes, at::kReservedValue1, record.reservedValue1);
  PutInt32(bytes, at::kReservedValue2, record.reservedValue2);
  PutInt32(bytes, at::kReservedValue3, record.reservedValue3);
  bytes[at::kLanguageNumber] = static_cast<std::uint8_t>(record.languageNumber);
  PutChars(bytes, at::kInstallFolder, record.installFolder);
  std::copy(record.padding.begin(), record.padding.end(), bytes.begin() + at::kPadding);
  return bytes;
}

SettingsRecord SettingsRecordFromBytes(const SettingsRecordBytes &bytes) {
  namespace at = settings_offset;
  SettingsRecord record;
  GetChars(bytes, at::kMagic, record.magic);
  GetChars(bytes, at::kReservedText, record.reservedText);
  record.reservedValue1 = GetInt32(bytes, at::kReservedValue1);
  record.reservedValue2 = GetInt32(bytes, at::kReservedValue2);
  record.reservedValue3 = GetInt32(bytes, at::kReservedValue3);
  record.languageNumber = static_cast<std::int8_t>(bytes[at::kLanguageNumber]);
  GetChars(bytes, at::kInstallFolder, record.installFolder);
  // The padding is the record's last three bytes, 417 to 419.
  std::copy(bytes.begin() + at::kPadding, bytes.begin() + kSettingsRecordSize,
            record.padding.begin());
  return record;
}

std::int32_t CheckValueOf(const SettingsRecord &record) {
  // Sign-extends the last padding byte: 0xF0 gives -16, and 0x05 gives 5.
  return static_cast<std::int8_t>(record.padding.back());
}

SettingsFileBytes SettingsFileBytesOf(const SettingsRecord &record) {
  SettingsFileBytes file{};
  const SettingsRecordBytes bytes = SettingsRecordToBytes(record);
  std::copy(bytes.begin(), bytes.end(), file.begin());
  // The signed check goes out as four little-endian bytes, so -16 is stored as F0 FF FF FF at 420
  // to 423.
  const auto check = static_cast<std::uint32_t>(CheckValueOf(record));
  for (std::size_t i = 0; i < 4; ++i)
    file[settings_offset::kCheckValue + i] = static_cast<std::uint8_t>(check >> (8 * i));
  return file;
}

int LanguageOf(const SettingsRecord &record) {
  return ValidLanguageOrEnglish(record.languageNumber);
}

SettingsRecord MakeDefaultSettingsRecord() {
  // The folder field stays zero-filled, so InstallFolderOf finds its NUL at once and decodes empty
  // text.
  SettingsRecord record = CommonRecord(kEnglish);
  record.reservedValue2 = 0;
  record.reservedValue3 = 1;
  return record;
}

InstallerRecordResult MakeInstallerSettingsRecord(int language,
                                                  std::string_view installFolder) {
  InstallerRecordResult result;
  // A NUL inside the name would end the stored text early and cut short the folder that is read
  // back.
  if (installFolder.find('\0') != std::string_view::npos) {
    result.error = "The installation folder name holds a NUL character.";
    return result;
  }
  const std::string encoded = EncodeFolder(installFolder);
  // At most 199 encoded bytes are allowed, so the terminating NUL written below still falls within
  // the 200-byte field.
  if (encoded.size() > kMaxEncodedFolderLength) {
    result.error = "The installation folder name is too long for the settings file (" +
                   std::to_string(encoded.size()) + " characters stored, at most " +
                   std::to_string(kMaxEncodedFolderLength) + ").";
    return result;
  }
  result.record = CommonRecord(language);
  result.record.reservedValue2 = 1;
  result.record.reservedValue3 = 0;
  // The installer fills the field after the text's NUL with 'a'.
  result.record.installFolder.fill(kFillerByte);
  std::copy(encoded.begin(), encoded.end(), result.record.installFolder.begin());
  result.record.installFolder[encoded.size()] = '\0';
  result.ok = true;
  return result;
}

FolderResult InstallFolderOf(const SettingsRecord &record) {
  FolderResult result;
  const auto &field = record.installFolder;
  const auto nul = std::find(field.begin(), field.end(), '\0');
  // A field of 200 non-NUL bytes, such as all filler, has no end to its text and is refused rather
  // than read past.
  if (nul == field.end()) {
    result.error = "The settings file is damaged: its installation folder has no end.";
    return result;
  }
  result.folder = DecodeFolder(std::string_view(field.data(), static_cast<std::size_t>(nul - field.begin())));
  result.ok = true;
  return result;
}

}  // namespace orlamo
