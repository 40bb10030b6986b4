/*
 * Tests OpenRawDevice and its device's ReadAt against images whose bytes are known at every
 * offset. The images live on the temporary folder's file system, on tmpfs, and on a ramfs mounted
 * for the test, so both direct (O_DIRECT) and buffered reads are exercised. Image describes the
 * expected bytes and writes them after a hole, and each read case is compared byte by byte with
 * Image::ByteAt. OpenFlagsOf reads this process's descriptor flags from /proc to check read-only,
 * direct and blocking modes, and that the descriptor goes away with the device. Loop devices
 * attached by ReadOnlyLoop cover real block devices, including 4 KiB sectors, when running as
 * root.
 */
#include "platform/raw_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/aligned_buffer.h"
#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

using testing::MakeEmptyImage;
using testing::PatternByte;
using testing::ScratchDir;
using testing::WriteAt;

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// An image whose bytes from `dataAt` to `size` follow PatternByte and whose
// bytes before that are a hole (zeros).
struct Image {
  // dataAt must not exceed size, because WriteTo sizes its buffer as size - dataAt.
  std::uint64_t dataAt = 0;
  std::uint64_t size = 0;

  // Offsets past size still return a pattern byte. Callers compare only up to the count a read
  // delivered.
  std::uint8_t ByteAt(std::uint64_t offset) const { return offset < dataAt ? 0 : PatternByte(offset); }
  bool WriteTo(const std::string &path) const {
    // Only the data part is held in memory: kFarFile needs 8192 bytes here, not 5 GiB.
    std::vector<std::uint8_t> bytes(size - dataAt);
    for (std::uint64_t i = 0; i < bytes.size(); ++i) bytes[i] = PatternByte(dataAt + i);
    // The image starts empty and the data is written at dataAt, so the bytes before it stay a hole
    // and the file's length is exactly size. Size 0 gives an empty file.
    return MakeEmptyImage(path, 0) && WriteAt(path, dataAt, bytes);
  }
};

// Flags of this process's descriptor open on `path`, from /proc/self/fdinfo;
// -1 when none is open on it.
int OpenFlagsOf(const std::string &path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // canonical resolves links so the path can match the link text found under /proc/self/fd.
  const fs::path wanted = fs::canonical(path, ec);
  for (const auto &entry : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    if (fs::read_symlink(entry.path(), linkError) != wanted) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    std::string key;
    while (info >> key) {
      if (key != "flags:") continue;
      std::string octal;
      info >> octal;
      // fdinfo prints the flags in octal, hence base 8.
      return static_cast<int>(std::stoul(octal, nullptr, 8));
    }
  }
  return -1;
}

// Where the image lives decides whether the device takes O_DIRECT: ramfs
// refuses it, so reads there go the buffered way; the temporary folder's
// disk file system takes it, and so does tmpfs on recent kernels.
enum class StorageKind { kTempFolder, kTmpfs, kRamfs };

struct Storage {
  const char *name;
  StorageKind kind;
};

void PrintTo(const Storage &s, std::ostream *os) { *os << s.name; }

const Storage kStorages[] = {
    {"TempFolder", StorageKind::kTempFolder},
    {"Tmpfs", StorageKind::kTmpfs},
    {"Ramfs", StorageKind::kRamfs},
};

// A scratch folder on the asked storage; a ramfs is mounted for the life of
// the object (root only).
class StorageDir {
 public:
  // Tmpfs cases put the scratch folder under /dev/shm. The other kinds take ScratchDir's default
  // place.
  explicit StorageDir(StorageKind kind) : scratch_(kind == StorageKind::kTmpfs ? "/dev/shm" : "") {
    if (!scratch_.Ok()) return;
    if (kind != StorageKind::kRamfs) {
      folder_ = scratch_.File("");
      return;
    }
    // Ramfs needs a mount point inside the scratch folder and root to mount it. If either step
    // fails, folder_ stays empty and File returns "", which the tests turn into a skip.
    const std::string mountPoint = scratch_.File("ramfs");
    if (::mkdir(mountPoint.c_str(), 0700) == 0 && ::mount("ramfs", mountPoint.c_str(), "ramfs", 0, nullptr) == 0) {
      mounted_ = mountPoint;
      folder_ = mountPoint + "/";
    }
  }
  ~StorageDir() {
    // The destructor body runs before the members are destroyed, so the ramfs is unmounted before
    // scratch_ removes the folder it was mounted on.
    if (!mounted_.empty()) ::umount(mounted_.c_str());
  }
  StorageDir(const StorageDir &) = delete;
  StorageDir &operator=(const StorageDir &) = delete;

  // Empty when the storage could not be had.
  std::string File(const std::string &name) const { return folder_.empty() ? "" : folder_ + name; }

 private:
  ScratchDir scratch_;
  std::string mounted_;
  std::string folder_;
};

struct ReadCase {
  const char *name;
  Image image;
  std::uint64_t offset;
  std::size_t length;
  // A shift of 1 puts the target off every sector alignment, so the device cannot hand it straight
  // to a direct read.
  std::size_t bufferShift;  // bytes the buffer start is moved off its alignment
  std::size_t expectBytes;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

// 13,288 bytes: three 4 KiB blocks and a short block of 1,000 bytes, not
// even a whole number of sectors.
constexpr Image kOddFile{0, 3 * 4096 + 1000};
// 3 MiB and a bit: more than the bounce buffer of an unaligned direct read.
constexpr Image kLargeFile{0, 3 * kMiB + 1000};
// Data only past 5 GiB; the offset does not fit 32 bits.
constexpr Image kFarFile{5 * kGiB, 5 * kGiB + 8192};

// The expected counts follow from the image's end. AlignedBlockEndingPastTheEnd gives 13288 -
// 12288 = 1000 bytes, and UnalignedReadAcrossTheEnd gives 13288 - 13000 = 288.
// UnalignedLargeReadAcrossTheEnd gives (3 MiB + 1000) - 700 = 3 MiB + 300. Reads starting at or
// past the end must give 0 bytes and no error.
const ReadCase kReadCases[] = {
    {"WholeFileInOneRead", kOddFile, 0, 16384, 0, 13288},
    {"AlignedBlockEndingPastTheEnd", kOddFile, 12288, 4096, 0, 1000},
    {"SectorsInsideTheShortBlock", kOddFile, 12288, 512, 0, 512},
    {"SectorAlignedNotBlockAligned", kOddFile, 512, 1024, 0, 1024},
    {"UnalignedOffset", kOddFile, 100, 1000, 0, 1000},
    {"UnalignedReadAcrossTheEnd", kOddFile, 13000, 1000, 0, 288},
    {"UnalignedBuffer", kOddFile, 0, 4096, 1, 4096},
    {"StartsAtTheEnd", kOddFile, 13288, 512, 0, 0},
    {"StartsFarBeyondTheEnd", kOddFile, 1ull << 40, 512, 0, 0},
    {"UnalignedReadLargerThanTheBounceBuffer", kLargeFile, 512, 3 * kMiB, 0, 3 * kMiB},
    {"UnalignedLargeReadAcrossTheEnd", kLargeFile, 700, 4 * kMiB, 0, 3 * kMiB + 300},
    {"OffsetBeyondFourGiB", kFarFile, 5 * kGiB + 512, 4096, 0, 4096},
    {"UnalignedOffsetBeyondFourGiB", kFarFile, 5 * kGiB + 4000, 4000, 0, 4000},
    {"ReadSpanningTheHoleAndTheData", kFarFile, 5 * kGiB - 1024, 2048, 0, 2048},
};

class RawDeviceReadTest : public ::testing::TestWithParam<std::tuple<Storage, ReadCase>> {};

TEST_P(RawDeviceReadTest, DeliversTheBytesOfTheFileUpToItsEnd) {
  const auto &[storage, c] = GetParam();
  StorageDir dir(storage.kind);
  const std::string path = dir.File("disk.img");
  if (path.empty()) GTEST_SKIP() << storage.name << " cannot be had here";
  ASSERT_TRUE(c.image.WriteTo(path));

  OpenResult opened = OpenRawDevice(path);
  ASSERT_NE(opened.device, nullptr) << "errno " << opened.error;
  // Allocating length + bufferShift keeps the shifted target and all length bytes inside the
  // buffer.
  AlignedBuffer buffer(c.length + c.bufferShift);
  ASSERT_NE(buffer.data(), nullptr);
  std::uint8_t *target = buffer.data() + c.bufferShift;
  const ReadOutcome out = opened.device->ReadAt(c.offset, target, c.length);

  EXPECT_EQ(out.bytes, c.expectBytes);
  EXPECT_EQ(out.error, 0) << "a read that only met the end must not report an error";
  std::size_t wrong = 0;
  std::size_t firstWrong = 0;
  // Only the shorter of the delivered and expected counts is compared, so a wrong count shows once
  // in the count check and not as a run of byte mismatches.
  for (std::size_t i = 0; i < std::min(out.bytes, c.expectBytes); ++i) {
    if (target[i] == c.image.ByteAt(c.offset + i)) continue;
    if (wrong++ == 0) firstWrong = i;
  }
  EXPECT_EQ(wrong, 0u) << "first wrong byte at " << firstWrong;
}

// Every storage is crossed with every read case, and the name joins both, as in
// Tmpfs_UnalignedOffset.
INSTANTIATE_TEST_SUITE_P(Reads, RawDeviceReadTest, ::testing::Combine(::testing::ValuesIn(kStorages),
                                                                      ::testing::ValuesIn(kReadCases)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class RawDeviceOpenTest : public ::testing::TestWithParam<Storage> {};

TEST_P(RawDeviceOpenTest, OpensReadOnlyAndKnowsTheSize) {
  StorageDir dir(GetParam().kind);
  const std::string path = dir.File("disk.img");
  if (path.empty()) GTEST_SKIP() << GetParam().name << " cannot be had here";
  ASSERT_TRUE(kOddFile.WriteTo(path));

  OpenResult opened = OpenRawDevice(path);
  ASSERT_NE(opened.device, nullptr);
  const int flags = OpenFlagsOf(path);
  ASSERT_NE(flags, -1) << "no descriptor open on the image";
  EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
  // The test opens the image with O_DIRECT itself. The device must use direct access exactly when
  // this open succeeds on that file system.
  const int probe = ::open(path.c_str(), O_RDONLY | O_DIRECT);
  if (probe >= 0) ::close(probe);
  EXPECT_EQ((flags & O_DIRECT) != 0, probe >= 0) << "direct access exactly where the file system takes it";
  // kOddFile's size is 13288 bytes, not rounded to a sector or a block.
  EXPECT_EQ(opened.device->SizeInBytes(), std::optional<std::uint64_t>(kOddFile.size));
  EXPECT_EQ(opened.device->Path(), path);
}

TEST_P(RawDeviceOpenTest, ClosesTheDescriptorWithTheDevice) {
  StorageDir dir(GetParam().kind);
  const std::string path = dir.File("disk.img");
  if (path.empty()) GTEST_SKIP() << GetParam().name << " cannot be had here";
  ASSERT_TRUE(kOddFile.WriteTo(path));

  // reset destroys the device at once, after which no descriptor of this process may point at the
  // image.
  OpenRawDevice(path).device.reset();
  EXPECT_EQ(OpenFlagsOf(path), -1);
}

INSTANTIATE_TEST_SUITE_P(Storages, RawDeviceOpenTest, ::testing::ValuesIn(kStorages),
                         [](const auto &info) { return std::string(info.param.name); });

// Files that refuse O_DIRECT at open: an image on ramfs and a proc file.
TEST(RawDeviceTest, RefusedDirectAccessFallsBackToBufferedReads) {
  StorageDir ramfs(StorageKind::kRamfs);
  const std::string image = ramfs.File("disk.img");
  if (image.empty()) GTEST_SKIP() << "ramfs cannot be mounted here";
  ASSERT_TRUE(kOddFile.WriteTo(image));
  const int probe = ::open(image.c_str(), O_RDONLY | O_DIRECT);
  if (probe >= 0) ::close(probe);
  // If ramfs accepted O_DIRECT here, the buffered fallback would not be exercised, so the test
  // stops.
  ASSERT_LT(probe, 0) << "ramfs took O_DIRECT";

  OpenResult opened = OpenRawDevice(image);
  ASSERT_NE(opened.device, nullptr) << "errno " << opened.error;
  const int flags = OpenFlagsOf(image);
  ASSERT_NE(flags, -1);
  EXPECT_EQ(flags & O_DIRECT, 0);
  EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
  std::vector<std::uint8_t> tail(4096);
  // Offset 12288 leaves the last 1000 bytes, and tail[999] is the last byte of the file.
  const ReadOutcome out = opened.device->ReadAt(12288, tail.data(), tail.size());
  EXPECT_EQ(out.bytes, 1000u);
  EXPECT_EQ(out.error, 0);
  EXPECT_EQ(tail[999], PatternByte(12288 + 999));
}

// sysfs refuses O_DIRECT and says its files hold 4096 bytes.
TEST(RawDeviceTest, FileRefusingDirectIoOpensBufferedAndReadsItsText) {
  const std::string path = "/sys/devices/system/cpu/online";
  std::ifstream in(path);
  std::string expected;
  ASSERT_TRUE(std::getline(in, expected));

  OpenResult opened = OpenRawDevice(path);
  ASSERT_NE(opened.device, nullptr) << "errno " << opened.error;
  const int flags = OpenFlagsOf(path);
  ASSERT_NE(flags, -1);
  EXPECT_EQ(flags & O_DIRECT, 0);
  std::vector<std::uint8_t> text(4096);
  const ReadOutcome out = opened.device->ReadAt(0, text.data(), text.size());
  // sysfs claims 4096 bytes whatever the text is. getline dropped the newline, so a full read
  // delivers more than the first line's length.
  ASSERT_GT(out.bytes, expected.size());
  EXPECT_EQ(std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

TEST(RawDeviceTest, MissingPathFailsWithItsErrno) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const OpenResult opened = OpenRawDevice(dir.File("absent.img"));
  EXPECT_EQ(opened.device, nullptr);
  EXPECT_EQ(opened.error, ENOENT);
}

// Paths that open but are no disk are refused at once, before any read;
// the smallest image that is a disk holds one sector.
TEST(RawDeviceTest, OnlyBlockDevicesAndFilesOfASectorOrMoreAreDisks) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.File("folder");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  struct Case {
    const char *name;
    std::string path;
    NotADisk expected;
  };
  std::vector<Case> cases = {
      {"fifo without a writer", fifo, NotADisk::kOtherKind},
      {"directory", folder, NotADisk::kDirectory},
      {"character device", "/dev/null", NotADisk::kOtherKind},
      {"proc file of no size", "/proc/version", NotADisk::kUnderOneSector},
  };
  for (const std::size_t size : {0, 1, 511, 512}) {
    const std::string image = dir.File("image-" + std::to_string(size));
    // The extra parentheses keep the brace initializer's comma from splitting the macro's
    // argument.
    ASSERT_TRUE((Image{0, size}.WriteTo(image)));
    // Sizes 0, 1 and 511 are under one 512-byte sector, and 512 is the smallest size accepted as a
    // disk.
    cases.push_back({"image", image, size < 512 ? NotADisk::kUnderOneSector : NotADisk::kNone});
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name + (" " + c.path));
    const OpenResult opened = OpenRawDevice(c.path);
    EXPECT_EQ(opened.notADisk, c.expected);
    EXPECT_EQ(opened.device != nullptr, c.expected == NotADisk::kNone);
    if (opened.device) {
      // An accepted disk must be opened without O_NONBLOCK.
      EXPECT_EQ(OpenFlagsOf(c.path) & O_NONBLOCK, 0) << "reads must wait for the disk";
    }
  }
}

// A loop device attached read-only for the life of the object.
class ReadOnlyLoop {
 public:
  // `sectorSize` 0 keeps losetup's default logical sector size.
  explicit ReadOnlyLoop(const std::string &image, int sectorSize = 0) {
    const std::string size = sectorSize > 0 ? " --sector-size " + std::to_string(sectorSize) : "";
    // losetup -r -f --show attaches the image read-only to a free device and prints that device's
    // path. Its errors are discarded.
    FILE *out = ::popen(("losetup -r -f --show" + size + " '" + image + "' 2>/dev/null").c_str(), "r");
    if (out == nullptr) return;
    char line[256] = {};
    if (std::fgets(line, sizeof line, out) != nullptr) device_ = line;
    // A failed losetup leaves no device, even if it printed something. The trailing newline and
    // spaces are trimmed from the printed path.
    if (::pclose(out) != 0) device_.clear();
    while (!device_.empty() && (device_.back() == '\n' || device_.back() == ' ')) device_.pop_back();
  }
  ~ReadOnlyLoop() {
    // The device is detached only if it was attached.
    if (!device_.empty()) testing::RunQuietly("losetup -d '" + device_ + "'");
  }
  ReadOnlyLoop(const ReadOnlyLoop &) = delete;
  ReadOnlyLoop &operator=(const ReadOnlyLoop &) = delete;

  const std::string &Device() const { return device_; }

 private:
  std::string device_;
};

TEST(RawDeviceTest, ReadsALoopDeviceDirectlyAndReadOnly) {
  if (::geteuid() != 0 || !std::filesystem::exists("/dev/loop-control"))
    GTEST_SKIP() << "loop devices need root and /dev/loop-control";
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string image = dir.File("loop.img");
  // 83 sectors: the last 4 KiB block of the device is short.
  const Image shape{0, 83 * 512};
  ASSERT_TRUE(shape.WriteTo(image));
  ReadOnlyLoop loop(image);
  if (loop.Device().empty()) GTEST_SKIP() << "losetup is not allowed here";

  OpenResult opened = OpenRawDevice(loop.Device());
  ASSERT_NE(opened.device, nullptr) << "errno " << opened.error;
  const int flags = OpenFlagsOf(loop.Device());
  ASSERT_NE(flags, -1);
  EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
  EXPECT_NE(flags & O_DIRECT, 0) << "a block device takes direct access";
  EXPECT_EQ(opened.device->SizeInBytes(), std::optional<std::uint64_t>(shape.size));

  const std::vector<std::uint8_t> file = testing::ReadWholeFile(image);
  // 64 KiB is more than the device holds, so the read must stop at its 42496 bytes without an
  // error.
  AlignedBuffer whole(64 * 1024);
  const ReadOutcome all = opened.device->ReadAt(0, whole.data(), whole.size());
  EXPECT_EQ(all.bytes, file.size());
  EXPECT_EQ(all.error, 0);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), whole.data()));

  std::vector<std::uint8_t> unaligned(5000);
  // Offset 700 is not sector-aligned and the vector is not an aligned buffer, yet all 5000 bytes
  // lie inside the device.
  const ReadOutcome part = opened.device->ReadAt(700, unaligned.data(), unaligned.size());
  EXPECT_EQ(part.bytes, unaligned.size());
  EXPECT_TRUE(std::equal(unaligned.begin(), unaligned.end(), file.begin() + 700));

  std::vector<std::uint8_t> tail(4096);
  const ReadOutcome end = opened.device->ReadAt(80 * 512, tail.data(), tail.size());
  // From sector 80 only 3 sectors remain, so 1536 of the 4096 bytes asked for arrive.
  EXPECT_EQ(end.bytes, 3u * 512);
  EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 3 * 512, file.begin() + 80 * 512));
}

// A disk of 4 KiB sectors takes direct reads only in whole sectors of its
// own: reads of 512-byte sectors, aligned or not, still deliver exactly the
// bytes asked for, up to the device's end.
TEST(RawDeviceTest, ReadsADiskOfFourKibibyteSectors) {
  if (::geteuid() != 0 || !std::filesystem::exists("/dev/loop-control"))
    GTEST_SKIP() << "loop devices need root and /dev/loop-control";
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string image = dir.File("loop4k.img");
  const Image shape{0, 64 * 4096};
  ASSERT_TRUE(shape.WriteTo(image));
  // A sector size of 4096 makes the loop device take direct reads only in whole 4 KiB sectors.
  ReadOnlyLoop loop(image, 4096);
  if (loop.Device().empty()) GTEST_SKIP() << "losetup --sector-size is not allowed here";
  OpenResult opened = OpenRawDevice(loop.Device());
  ASSERT_NE(opened.device, nullptr) << "errno " << opened.error;
  const std::vector<std::uint8_t> file = testing::ReadWholeFile(image);

  struct Span {
    std::uint64_t sector;  // of 512 bytes
    std::size_t sectors;
    std::size_t expect;
  };
  // The device holds 64 * 8 = 512 sectors of 512 bytes. {63, 100} starts one sector before the 4
  // KiB boundary at 64, and {8, 16} is block-aligned. {501, 30} runs past the end, so only 512 -
  // 501 = 11 sectors arrive, and {511, 1} reads the very last sector.
  const Span spans[] = {{63, 100, 100}, {8, 16, 16}, {501, 30, 11}, {511, 1, 1}};
  for (const Span &span : spans) {
    SCOPED_TRACE(span.sector);
    AlignedBuffer buffer(span.sectors * 512);
    const ReadOutcome out = opened.device->ReadAt(span.sector * 512, buffer.data(), span.sectors * 512);
    EXPECT_EQ(out.bytes, span.expect * 512);
    EXPECT_EQ(out.error, 0);
    EXPECT_TRUE(std::equal(buffer.data(), buffer.data() + out.bytes,
                           file.begin() + static_cast<std::ptrdiff_t>(span.sector * 512)));
  }
}

}  // namespace
}  // namespace orlamo
