/*
 * Pins the byte layout of the settings record and its four-byte check value against a file
 * assembled by hand, field by field, so the serialiser is compared with fixed offsets rather than
 * with itself. It also checks a round trip through bytes, little-endian signed integers, and
 * language numbers outside one to six reading as English. Finally it covers how the installation
 * folder is encoded into its 200-byte field and decoded back.
 */
#include "common/settings_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message_table.h"

namespace orlamo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The 424 bytes of a settings file, put together field by field at the
// offsets the other programs read, independently of the serialiser.
Bytes HandBuiltFile(std::int32_t value2, std::int32_t value3, std::uint8_t language,
                    const std::string &folderField, std::uint8_t folderFill,
                    std::uint8_t lastPadding) {
  Bytes b(424, 0);
  // Bytes 0..204 are the same for both records built below; only the fields from 208 on vary
  // between them.
  b[0] = 'R';
  b[1] = 'E';
  b[2] = 'C';
  b[3] = 0;
  b[4] = 0;
  for (std::size_t i = 5; i <= 203; ++i) b[i] = 0x61;
  b[204] = 1;
  // reservedValue2 sits at 208 and reservedValue3 at 212, each stored least significant byte
  // first. Going through uint32 keeps a negative value's two's-complement bytes, and bytes
  // 205..207 stay zero.
  for (int i = 0; i < 4; ++i) b[208 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value2) >> (8 * i));
  for (int i = 0; i < 4; ++i) b[212 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value3) >> (8 * i));
  b[216] = language;
  // The 200-byte folder field runs from 217 to 416. It is filled first, then the stored text and
  // one NUL are written over its start, so whatever follows the NUL is the fill.
  for (std::size_t i = 217; i <= 416; ++i) b[i] = folderFill;
  for (std::size_t i = 0; i < folderField.size(); ++i) b[217 + i] = static_cast<std::uint8_t>(folderField[i]);
  b[217 + folderField.size()] = 0;
  // Bytes 417..419 are padding, and only byte 419 is set here. The check value at 420..423 is that
  // byte sign-extended; 0x80, for example, gives 80 FF FF FF.
  b[419] = lastPadding;
  const std::uint8_t extension = lastPadding >= 0x80 ? 0xFF : 0x00;
  b[420] = lastPadding;
  b[421] = b[422] = b[423] = extension;
  return b;
}

Bytes FileBytes(const SettingsRecord &record) {
  const SettingsFileBytes bytes = SettingsFileBytesOf(record);
  return {bytes.begin(), bytes.end()};
}

TEST(SettingsRecordLayout, InstallerRecordMatchesHandBuiltBytes) {
  // The single backslash in the folder is stored doubled, which is why the expected field holds
  // two.
  const auto built = MakeInstallerSettingsRecord(kGerman, "/opt/Tekvora\\Orlamo/");
  ASSERT_TRUE(built.ok) << built.error;
  EXPECT_EQ(FileBytes(built.record),
            HandBuiltFile(1, 0, 3, "/opt/Tekvora\\\\Orlamo/", 0x61, 0));
}

TEST(SettingsRecordLayout, DefaultRecordMatchesHandBuiltBytes) {
  // The default record stores reservedValue2 as 0, reservedValue3 as 1 and language 1, with a
  // zero-filled folder field.
  EXPECT_EQ(FileBytes(MakeDefaultSettingsRecord()), HandBuiltFile(0, 1, 1, "", 0, 0));
}

TEST(SettingsRecordLayout, CheckValueIsLastPaddingByteSignExtended) {
  struct Case {
    const char *name;
    std::uint8_t lastPadding;
    std::int32_t check;
  };
  const Case cases[] = {
      {"zero", 0x00, 0}, {"largest-positive", 0x7F, 127}, {"smallest-negative", 0x80, -128}, {"minus-one", 0xFF, -1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRecord record = MakeDefaultSettingsRecord();
    record.padding[2] = c.lastPadding;
    // CheckValueOf must give the same number that the file's last four bytes encode.
    EXPECT_EQ(CheckValueOf(record), c.check);
    EXPECT_EQ(FileBytes(record), HandBuiltFile(0, 1, 1, "", 0, c.lastPadding));
  }
}

TEST(SettingsRecordLayout, BytesRoundTripThroughTheRecord) {
  SettingsRecordBytes bytes{};
  // The pattern i*7+3 wraps past 255, so neighbouring bytes differ and a field moved or dropped
  // would break the round trip.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  EXPECT_EQ(SettingsRecordToBytes(SettingsRecordFromBytes(bytes)), bytes);
}

TEST(SettingsRecordLayout, IntegersAreLittleEndianAndSigned) {
  SettingsRecordBytes bytes = SettingsRecordToBytes(MakeDefaultSettingsRecord());
  bytes[208] = 0x78; bytes[209] = 0x56; bytes[210] = 0x34; bytes[211] = 0x12;
  bytes[212] = 0xFE; bytes[213] = 0xFF; bytes[214] = 0xFF; bytes[215] = 0xFF;
  // 0xFB in the single language byte reads as -5, so that byte is signed before it is widened to
  // int.
  bytes[216] = 0xFB;
  const SettingsRecord record = SettingsRecordFromBytes(bytes);
  EXPECT_EQ(record.reservedValue2, 0x12345678);
  EXPECT_EQ(record.reservedValue3, -2);
  EXPECT_EQ(record.languageNumber, -5);
}

TEST(SettingsRecordLanguage, NumbersOutsideOneToSixReadAsEnglish) {
  struct Case {
    const char *name;
    std::uint8_t stored;
    int language;
  };
  const Case cases[] = {
      {"english", 1, 1}, {"french", 2, 2}, {"german", 3, 3},     {"italian", 4, 4},
      {"spanish", 5, 5}, {"romanian", 6, 6}, {"zero", 0, 1},      {"seven", 7, 1},
      {"minus-one", 0xFF, 1}, {"largest", 0x7F, 1}, {"smallest", 0x80, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRecordBytes bytes = SettingsRecordToBytes(MakeDefaultSettingsRecord());
    bytes[216] = c.stored;
    EXPECT_EQ(LanguageOf(SettingsRecordFromBytes(bytes)), c.language);
  }
}

TEST(SettingsRecordFolder, InstallerFolderComesBackDecoded) {
  // The empty folder shows that an empty field decodes to an empty string, not to an error.
  for (const std::string folder : {"/opt/Tekvora OrlamoRecovery/", "C:\\Program Files\\X\\", ""}) {
    SCOPED_TRACE(folder);
    const auto built = MakeInstallerSettingsRecord(kEnglish, folder);
    ASSERT_TRUE(built.ok) << built.error;
    const FolderResult back = InstallFolderOf(built.record);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.folder, folder);
  }
}

TEST(SettingsRecordFolder, EncodedFormMustFitTheField) {
  struct Case {
    const char *name;
    std::string folder;
    bool fits;
  };
  // Each backslash takes two stored bytes, and the field needs a closing NUL, so the encoded
  // folder may be at most 199 bytes long. A folder holding a NUL is refused, since the field could
  // not hold it whole.
  const Case cases[] = {
      {"199-plain", std::string(199, 'x'), true},
      {"200-plain", std::string(200, 'x'), false},
      {"99-backslashes-plus-one", std::string(99, '\\') + "x", true},  // 199 stored
      {"100-backslashes", std::string(100, '\\'), false},               // 200 stored
      {"holds-nul", std::string("/opt/a\0b/", 9), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto built = MakeInstallerSettingsRecord(kEnglish, c.folder);
    EXPECT_EQ(built.ok, c.fits);
    EXPECT_EQ(built.error.empty(), c.fits);
    if (c.fits) {
      // Every folder that fits must leave the field's last byte as NUL.
      EXPECT_EQ(built.record.installFolder[199], '\0');
      EXPECT_TRUE(InstallFolderOf(built.record).ok);
    }
  }
}

TEST(SettingsRecordFolder, FieldWithoutNulIsRefused) {
  SettingsRecord record = MakeDefaultSettingsRecord();
  // A field filled to its end has no NUL to stop the read, so it is refused with a message.
  record.installFolder.fill('a');
  const FolderResult result = InstallFolderOf(record);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());

  // A NUL in the very last byte is enough, which gives the longest readable folder: 199
  // characters.
  record.installFolder[199] = '\0';
  const FolderResult lastByte = InstallFolderOf(record);
  ASSERT_TRUE(lastByte.ok);
  EXPECT_EQ(lastByte.folder, std::string(199, 'a'));
}

}  // namespace
}  // namespace orlamo
