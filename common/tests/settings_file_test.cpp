/*
 * Exercises the settings file on disk. Tests cover checking its trailing check value, reading a
 * record from files of any length, and telling a file from a folder. They also cover writing a
 * record by replacing the file atomically with its mode kept, reporting write failures by kind,
 * finding the file's path from an environment variable, and taking the language from the file with
 * a fallback. Helpers build file images from records and alter them by a single byte or by cutting
 * them short, so each table states a file's exact bytes and the outcome expected.
 */
#include "common/settings_file.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/message_table.h"
#include "common/tests/test_files.h"

namespace orlamo {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::FolderEntries;
using testing::ReadBytes;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::WriteBytes;

// The file image is the record bytes followed by the four check bytes, exactly as
// SettingsFileBytesOf lays them out.
Bytes FileOf(const SettingsRecord &record) {
  const SettingsFileBytes bytes = SettingsFileBytesOf(record);
  return {bytes.begin(), bytes.end()};
}

// Padding is fixed to 0x11 and 0x22, and the last byte is chosen by the caller, because that byte
// is what the check value is derived from.
SettingsRecord InstallerRecord(int language, std::uint8_t lastPadding = 0) {
  auto built = MakeInstallerSettingsRecord(language, "/opt/Tekvora OrlamoRecovery/");
  built.record.padding = {0x11, 0x22, lastPadding};
  return built.record;
}

Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // The folder name holds a space, so every path built from it exercises spaces.
  TempFolder folder_{"system folder"};
  std::string path_ = folder_.File(kSettingsFileName);
};

TEST_F(SettingsFileTest, CheckValueTable) {
  const Bytes installer = FileOf(InstallerRecord(kSpanish));
  struct Case {
    const char *name;
    Bytes file;
    bool passes;
  };
  // A file of 424 bytes or more passes when bytes 420..423 hold byte 419 sign-extended to 32 bits;
  // bytes past 424 are ignored. A file cut to 420 passes only if byte 419 is zero, as though the
  // missing check bytes were zero. A file cut to 421 passes for 0x05 but fails for 0xFF, whose
  // check needs 0xFF in all four bytes. Shorter files fail even when they end in zero.
  const Case cases[] = {
      {"installer-written", installer, true},
      {"installer-padding-7f", FileOf(InstallerRecord(kFrench, 0x7F)), true},
      {"installer-padding-80", FileOf(InstallerRecord(kFrench, 0x80)), true},
      {"installer-padding-ff", FileOf(InstallerRecord(kFrench, 0xFF)), true},
      {"default", FileOf(MakeDefaultSettingsRecord()), true},
      {"420-bytes-last-zero", Cut(installer, 420), true},
      {"420-bytes-last-nonzero", Cut(FileOf(InstallerRecord(kFrench, 0x05)), 420), false},
      {"421-bytes-check-low-byte-only", Cut(FileOf(InstallerRecord(kFrench, 0x05)), 421), true},
      {"421-bytes-negative-needs-all-four", Cut(FileOf(InstallerRecord(kFrench, 0xFF)), 421), false},
      {"longer-than-424", [&] { Bytes b = installer; b.push_back(9); return b; }(), true},
      {"check-low-byte-damaged", WithByte(installer, 420, 1), false},
      {"check-high-byte-damaged", WithByte(installer, 423, 1), false},
      {"record-byte-419-damaged", WithByte(installer, 419, 1), false},
      {"zero-extended-instead-of-sign-extended",
       [] {
         Bytes b = FileOf(InstallerRecord(kFrench, 0x80));
         // 0x80 must extend to 0xFF in bytes 421..423. Clearing them makes the stored value +128
         // instead of -128, which must fail.
         b[421] = b[422] = b[423] = 0;
         return b;
       }(),
       false},
      {"short-ending-in-zero", Cut(installer, 300), false},
      {"short-ending-nonzero", Cut(installer, 217), false},
      {"empty", {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so each check sees exactly that case's bytes.
    WriteBytes(path_, c.file);
    EXPECT_EQ(CheckSettingsFile(path_), c.passes);
  }
}

TEST_F(SettingsFileTest, CheckFailsWithoutAFile) {
  EXPECT_FALSE(CheckSettingsFile(path_));
  // A folder at the file's path fails the check just as a missing file does.
  std::filesystem::create_directory(path_);
  EXPECT_FALSE(CheckSettingsFile(path_));
}

TEST_F(SettingsFileTest, ReadTable) {
  const Bytes installer = FileOf(InstallerRecord(kItalian));
  struct Case {
    const char *name;
    Bytes file;
    int language;              // after reading into a default record
    const char *folder;        // installation folder after reading
    std::int32_t reservedValue3;
  };
  // Reading fills the caller's record from as many bytes as the file holds. A file cut at 216
  // stops before the language byte, and one cut at 212 stops before reservedValue3, leaving the
  // default's 1 there. One cut at 222 keeps five folder bytes, which read as "/opt/" because the
  // default folder field is zeroed. Language bytes of 0, 0xFF or 99 read as English.
  const Case cases[] = {
      {"installer-written", installer, kItalian, "/opt/Tekvora OrlamoRecovery/", 0},
      {"record-without-check", Cut(installer, 420), kItalian, "/opt/Tekvora OrlamoRecovery/", 0},
      // The rest of the caller's (default) record stays as it was.
      {"cut-before-language", Cut(installer, 216), kEnglish, "", 0},
      {"cut-before-reserved-value-3", Cut(installer, 212), kEnglish, "", 1},
      {"cut-inside-folder", Cut(installer, 222), kItalian, "/opt/", 0},
      {"each-language-romanian", WithByte(installer, 216, 6), kRomanian, "/opt/Tekvora OrlamoRecovery/", 0},
      {"language-zero", WithByte(installer, 216, 0), kEnglish, "/opt/Tekvora OrlamoRecovery/", 0},
      {"language-minus-one", WithByte(installer, 216, 0xFF), kEnglish, "/opt/Tekvora OrlamoRecovery/", 0},
      {"language-99", WithByte(installer, 216, 99), kEnglish, "/opt/Tekvora OrlamoRecovery/", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path_, c.file);
    SettingsRecord record = MakeDefaultSettingsRecord();
    // Every case must read successfully, including files that are short or have no check value.
    ASSERT_TRUE(ReadSettingsRecord(path_, record));
    EXPECT_EQ(LanguageOf(record), c.language);
    EXPECT_EQ(record.reservedValue3, c.reservedValue3);
    const FolderResult folder = InstallFolderOf(record);
    ASSERT_TRUE(folder.ok);
    EXPECT_EQ(folder.folder, c.folder);
  }
}

TEST_F(SettingsFileTest, ReadFailureLeavesTheRecordUntouched) {
  const SettingsRecord before = InstallerRecord(kGerman);
  SettingsRecord record = before;
  // Whether the path is missing or is a folder, a failed read must leave every byte of the
  // caller's record as it was.
  EXPECT_FALSE(ReadSettingsRecord(path_, record));
  std::filesystem::create_directory(path_);
  EXPECT_FALSE(ReadSettingsRecord(path_, record));
  EXPECT_EQ(SettingsRecordToBytes(record), SettingsRecordToBytes(before));
}

TEST_F(SettingsFileTest, ExistsOnlyForAFile) {
  EXPECT_FALSE(SettingsFileExists(path_));
  WriteBytes(path_, {});
  EXPECT_TRUE(SettingsFileExists(path_));
  // A folder does not count, even though something exists at that path.
  EXPECT_FALSE(SettingsFileExists(folder_.path()));
}

TEST_F(SettingsFileTest, WriteStoresTheRecordAndItsCheckValue) {
  // Last padding bytes on both sides of 0x80 show that the written check value is sign-extended,
  // not zero-extended.
  for (const std::uint8_t lastPadding : {0x00, 0x42, 0x80, 0xFF}) {
    SCOPED_TRACE(static_cast<int>(lastPadding));
    const SettingsRecord record = InstallerRecord(kRomanian, lastPadding);
    const SettingsWriteResult result = WriteSettingsRecord(path_, record);
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(ReadBytes(path_), FileOf(record));
    EXPECT_TRUE(CheckSettingsFile(path_));
  }
}

TEST_F(SettingsFileTest, WriteReplacesALongerFileWhole) {
  WriteBytes(path_, Bytes(1000, 0x33));
  ASSERT_TRUE(WriteSettingsRecord(path_, MakeDefaultSettingsRecord()).ok());
  EXPECT_EQ(ReadBytes(path_), FileOf(MakeDefaultSettingsRecord()));
}

// A reader that opened the old file keeps reading the whole old record:
// the new one is put beside it and renamed over it, never written in place.
TEST_F(SettingsFileTest, WriteReplacesAtomically) {
  const SettingsRecord oldRecord = InstallerRecord(kFrench);
  ASSERT_TRUE(WriteSettingsRecord(path_, oldRecord).ok());
  // This descriptor is opened before the second write, so once the new file is renamed over the
  // old one, it still reads the old content.
  const int reader = ::open(path_.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);

  ASSERT_TRUE(WriteSettingsRecord(path_, MakeDefaultSettingsRecord()).ok());

  // The buffer asks for one byte more than a file holds. Getting exactly kSettingsFileSize bytes
  // back shows the old file was neither lengthened nor rewritten.
  Bytes seen(kSettingsFileSize + 1);
  const ssize_t n = ::pread(reader, seen.data(), seen.size(), 0);
  ::close(reader);
  ASSERT_EQ(n, static_cast<ssize_t>(kSettingsFileSize));
  seen.resize(kSettingsFileSize);
  EXPECT_EQ(seen, FileOf(oldRecord));
  EXPECT_EQ(ReadBytes(path_), FileOf(MakeDefaultSettingsRecord()));
  // Only the settings file remains in the folder, so no temporary file is left behind after the
  // rename.
  EXPECT_EQ(FolderEntries(folder_.path()), std::vector<std::string>{kSettingsFileName});
}

TEST_F(SettingsFileTest, WriteKeepsThePermissionsOfTheReplacedFile) {
  ASSERT_TRUE(WriteSettingsRecord(path_, MakeDefaultSettingsRecord()).ok());
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);  // readable by every program of the suite

  // Switching to 0664 and writing again shows that the replacement takes the old file's mode, not
  // a fixed one.
  ASSERT_EQ(::chmod(path_.c_str(), 0664), 0);
  ASSERT_TRUE(WriteSettingsRecord(path_, InstallerRecord(kGerman)).ok());
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
}

TEST_F(SettingsFileTest, WriteFailuresAreTellApartAndLeaveNoTrace) {
  struct Case {
    const char *name;
    std::string path;
    SettingsWriteStatus status;
  };
  WriteBytes(folder_.File("plain file"), {});
  // A folder that holds an entry sits at the settings file's name. A file can be created beside it
  // but cannot be put in its place, and that is reported as kWriteFailed rather than kOpenFailed.
  std::filesystem::create_directories(folder_.File("taken") + "/" + kSettingsFileName + "/inner");
  const Case cases[] = {
      {"folder-missing", folder_.File("missing/") + kSettingsFileName, SettingsWriteStatus::kOpenFailed},
      {"folder-is-a-file", folder_.File("plain file/") + kSettingsFileName, SettingsWriteStatus::kOpenFailed},
      {"name-taken-by-a-folder", folder_.File("taken/") + kSettingsFileName, SettingsWriteStatus::kWriteFailed},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsWriteResult result = WriteSettingsRecord(c.path, MakeDefaultSettingsRecord());
    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(result.detail.empty());
  }
  // After the failed write, the taken folder holds only the folder bearing the file's name, so the
  // temporary file was removed.
  EXPECT_EQ(FolderEntries(folder_.File("taken")), std::vector<std::string>{kSettingsFileName});
}

TEST_F(SettingsFileTest, UnwritableFolderOrFileIsAnOpenFailure) {
  // Root is not bound by mode bits, so the denied writes below would succeed for it.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const Bytes old = FileOf(InstallerRecord(kItalian));
  WriteBytes(path_, old);

  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  // A read-only settings file counts as an open failure even though its folder is writable, and
  // its old bytes must stay unchanged.
  EXPECT_EQ(WriteSettingsRecord(path_, MakeDefaultSettingsRecord()).status, SettingsWriteStatus::kOpenFailed);
  EXPECT_EQ(ReadBytes(path_), old);

  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  // With the folder read-only, no file can be created beside the settings file, and this is also
  // reported as kOpenFailed.
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
  EXPECT_EQ(WriteSettingsRecord(path_, MakeDefaultSettingsRecord()).status, SettingsWriteStatus::kOpenFailed);
  ::chmod(folder_.path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(path_), old);
}

TEST(SettingsFilePath, FolderComesFromTheEnvironment) {
  struct Case {
    const char *name;
    std::optional<std::string> variable;
    const char *path;
  };
  // An unset variable and an empty one both fall back to /etc. A set value is used as the folder,
  // with a slash and the file name added and its spaces kept.
  const Case cases[] = {
      {"unset", std::nullopt, "/etc/propORLAMO.pro"},
      {"empty", std::string(), "/etc/propORLAMO.pro"},
      {"set", std::string("/srv/a b"), "/srv/a b/propORLAMO.pro"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv env(kSystemDirVariable, c.variable);
    const SettingsPathResult result = SettingsFilePath();
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, c.path);
  }
}

TEST(SettingsFilePath, TooLongFolderIsAClearError) {
  // The file written beside the settings file adds ".new" and eight hex digits.
  const std::string fileAndTemp = std::string("/") + kSettingsFileName + ".new00000000";
  // The longest accepted folder leaves room for the slash, the file name, the temporary suffix and
  // a terminating NUL within PATH_MAX. A folder of exactly that length, counting its leading
  // slash, is accepted, and one character more is refused.
  const std::size_t longestFolder = PATH_MAX - 1 - fileAndTemp.size();
  {
    ScopedEnv env(kSystemDirVariable, "/" + std::string(longestFolder - 1, 'd'));
    EXPECT_TRUE(SettingsFilePath().ok);
  }
  ScopedEnv env(kSystemDirVariable, "/" + std::string(longestFolder, 'd'));
  const SettingsPathResult result = SettingsFilePath();
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.path.empty());
  // The error names the environment variable, so the user knows which setting to shorten.
  EXPECT_NE(result.error.find(kSystemDirVariable), std::string::npos);
  // With no usable path, the language lookup returns the given fallback instead of failing.
  EXPECT_EQ(LanguageFromSettingsOr(kGerman), kGerman);
}

TEST(LanguageFromSettings, TakesTheFileLanguageElseTheFallback) {
  TempFolder folder;
  ScopedEnv env(kSystemDirVariable, folder.path());
  const std::string path = folder.File(kSettingsFileName);
  // Before any file exists, the fallback is returned.
  EXPECT_EQ(LanguageFromSettingsOr(kSpanish), kSpanish);

  struct Case {
    const char *name;
    std::uint8_t stored;
    int language;
  };
  const Case cases[] = {
      {"english", 1, kEnglish}, {"french", 2, kFrench},     {"german", 3, kGerman},
      {"italian", 4, kItalian}, {"spanish", 5, kSpanish},   {"romanian", 6, kRomanian},
      {"zero", 0, kEnglish},    {"seven", 7, kEnglish},     {"negative", 0xFA, kEnglish},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Only byte 216, the language, differs from the default file. The check value comes from the
    // last padding byte, so the file stays valid.
    WriteBytes(path, WithByte(FileOf(MakeDefaultSettingsRecord()), 216, c.stored));
    // Stored numbers outside 1..6 give English, not the kFrench fallback; 0xFA, for example, reads
    // as -6 and still gives English.
    EXPECT_EQ(LanguageFromSettingsOr(kFrench), c.language);
  }
}

}  // namespace
}  // namespace orlamo
