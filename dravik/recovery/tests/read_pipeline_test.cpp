#include "dravik/recovery/read_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stop_token>

#include "dravik/disk/sector_reader.h"
#include "tests/support/classifier/classifier_corpus.h"
#include "tests/support/drive_under_test.h"
#include "tests/support/no_pump.h"

namespace orlamo::testing {
namespace {

// All kept bytes of one kind, in order.
std::vector<std::uint8_t> BytesOf(const ClassifiedBlock &block, ClassifiedBlock::Kind kind) {
  std::vector<std::uint8_t> bytes;
  for (const ClassifiedBlock::Piece &piece : block.pieces) {
    if (piece.kind == kind) bytes.insert(bytes.end(), block.Bytes(piece), block.Bytes(piece) + piece.length);
  }
  return bytes;
}

bool SameBlock(const ClassifiedBlock &a, const ClassifiedBlock &b) {
  using Kind = ClassifiedBlock::Kind;
  if (a.pieces.size() != b.pieces.size() || BytesOf(a, Kind::kText) != BytesOf(b, Kind::kText) ||
      BytesOf(a, Kind::kDocument) != BytesOf(b, Kind::kDocument))
    return false;
  for (std::size_t i = 0; i < a.pieces.size(); ++i)
    if (a.pieces[i].kind != b.pieces[i].kind || a.pieces[i].length != b.pieces[i].length) return false;
  return true;
}

// A disk of generated sectors of every kind the classifier tells apart.
std::shared_ptr<FakeDisk> CorpusDisk(std::uint64_t sectors, unsigned seed) {
  auto disk = FakeDisk::OfSectors(sectors);
  const auto corpus = classifier::MakeMixedCorpus(static_cast<int>(sectors), seed);
  for (std::uint64_t s = 0; s < sectors; ++s) std::copy(corpus[s].begin(), corpus[s].end(), disk->Sector(s));
  return disk;
}

struct Layout {
  const char *name;
  std::uint64_t diskSectors;
  std::uint32_t partitionStart;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> badRuns;  // first sector, count
};

// Reading ahead and classifying on two threads must give, block for block,
// the bytes, results and verdicts of reading and classifying one block at a
// time, over good stretches, bad sectors and up to the disk's end.
TEST(ReadPipeline, GivesWhatReadingOneBlockAtATimeGives) {
  const Layout layouts[] = {
      {"all good", 5000, 0, {}},
      {"end inside a block", 4321, 0, {}},
      {"single bad sectors", 6000, 0, {{0, 1}, {150, 1}, {2099, 1}, {2100, 1}, {3999, 1}}},
      {"long bad run", 9000, 0, {{1500, 2600}}},
      {"interleaved", 5000, 0, {{100, 1}, {300, 50}, {450, 1}, {2000, 100}, {2300, 1}}},
      {"partition at sector 63", 7000, 63, {{1234, 1}, {3000, 7}}},
      {"bad last sector", 3000, 0, {{2999, 1}}},
      {"more stretches than in flight", 17000, 63, {{5000, 3}, {12345, 1}}},
  };
  static_assert(17000 > kStretchesInFlight * kStretchBlocks * kBlockSectors + 63);
  unsigned seed = 11;
  for (const Layout &layout : layouts) {
    SCOPED_TRACE(layout.name);
    DriveUnderTest drive(CorpusDisk(layout.diskSectors, seed++), layout.partitionStart);
    for (const auto &[first, count] : layout.badRuns) drive.disk->MarkBadRange(first, count);
    DriveUnderTest twin = drive.Twin();
    ReadPipeline pipeline(drive.handles.Device(0x80), {layout.partitionStart}, drive.pump);
    SectorClassifier classifier;
    ClassifiedBlock expected;
    std::vector<std::uint8_t> block(kBlockBytes);
    DriveDescriptor request = twin.base;
    request.numSectors = kBlockSectors;
    std::uint64_t sector = layout.partitionStart;
    for (; sector < layout.diskSectors; sector += kBlockSectors) {
      request.relativeSectors = static_cast<std::uint32_t>(sector - layout.partitionStart);
      const bool ok = ReadSectors(twin.handles, request, block.data(), twin.pump);
      const PipelineBlock *got = pipeline.Next();
      ASSERT_NE(got, nullptr) << sector;
      ASSERT_EQ(got->source.sector, sector);
      ASSERT_EQ(got->source.Whole(), ok) << sector;
      // A block cut by the disk's end is short, not failed.
      ASSERT_EQ(got->source.readFailed, !ok && sector + kBlockSectors <= layout.diskSectors) << sector;
      ASSERT_EQ(std::vector<std::uint8_t>(got->source.bytes, got->source.bytes + kBlockBytes), block) << sector;
      ClassifyBlock(block.data(), kBlockSectors, classifier, expected);
      ASSERT_NE(got->classified, nullptr);
      ASSERT_TRUE(SameBlock(*got->classified, expected)) << sector;
    }
    EXPECT_EQ(pipeline.Next(), nullptr) << "a block past the disk's end";
  }
}

// A clean disk is read in stretches that start on the blocks of the pass,
// wherever the partition starts, and end at the device's end.
TEST(ReadPipeline, ReadsCleanDisksInLargeRequestsThatEndAtTheDevice) {
  for (const std::uint32_t start : {0u, 63u, 2048u}) {
    SCOPED_TRACE(start);
    DriveUnderTest drive(FakeDisk::OfSectors(start + 10050), start);
    ReadPipeline pipeline(drive.handles.Device(0x80), {start}, drive.pump, ReadPipeline::Stage::kRawOnly);
    int blocks = 0;
    while (const PipelineBlock *block = pipeline.Next()) {
      EXPECT_EQ(block->classified, nullptr);
      ++blocks;
    }
    EXPECT_EQ(blocks, 101);
    const std::vector<ReadCall> reads = drive.disk->Reads();
    const std::uint64_t stretchSectors = kStretchBytes / 512;
    ASSERT_EQ(reads.size(), (10050 + stretchSectors - 1) / stretchSectors);
    for (std::size_t i = 0; i < reads.size(); ++i) {
      EXPECT_EQ(reads[i].offset, (start + i * stretchSectors) * 512);
      EXPECT_EQ(reads[i].length, i + 1 < reads.size() ? kStretchBytes : (10050 - i * stretchSectors) * 512);
    }
  }
}

TEST(ReadPipeline, RangeEndsBeforeTheDeviceDoes) {
  DriveUnderTest drive(FakeDisk::OfSectors(10000));
  ReadPipeline pipeline(drive.handles.Device(0x80), {1000, 3250}, drive.pump, ReadPipeline::Stage::kRawOnly);
  std::vector<std::uint64_t> sectors;
  while (const PipelineBlock *block = pipeline.Next()) sectors.push_back(block->source.sector);
  ASSERT_EQ(sectors.size(), 23u);
  EXPECT_EQ(sectors.back(), 3200u);
  for (const ReadCall &call : drive.disk->Reads()) EXPECT_LE(call.offset + call.length, 3300u * 512);
}

TEST(ReadPipeline, DriveThatIsNotOpenFailsEveryBlock) {
  NoPump pump;
  ReadPipeline pipeline(nullptr, {0, 300}, pump);
  std::vector<std::uint8_t> expected(kBlockBytes, 0);
  std::fill(expected.begin(), expected.begin() + 512, kUnreadableFill);
  for (int b = 0; b < 3; ++b) {
    const PipelineBlock *block = pipeline.Next();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->source.readFailed);
    EXPECT_EQ(std::vector<std::uint8_t>(block->source.bytes, block->source.bytes + kBlockBytes), expected);
  }
  EXPECT_EQ(pipeline.Next(), nullptr);
}

// How many of `reads` asked for sector `s`.
int ReadsOf(const std::vector<ReadCall> &reads, std::uint64_t s) {
  int count = 0;
  for (const ReadCall &call : reads)
    if (call.offset <= s * 512 && s * 512 < call.offset + call.length) ++count;
  return count;
}

// Asked to, the pipeline reads the rest of a failed block sector by
// sector: every good sector arrives with its bytes, only the bad ones are
// missing, no bad sector is asked for more than once more than the
// classic reading asks for it, and inside a bad area no more than a few
// in a row from each side of the block are asked for alone.
TEST(ReadPipeline, FailedBlocksReadSectorBySectorLoseOnlyTheBadSectors) {
  const Layout layouts[] = {
      {"one bad sector inside a block", 3000, 0, {{350, 1}}},
      {"bad first sector of a block", 3000, 0, {{400, 1}}},
      {"bad first sector and others in its block", 3000, 0, {{400, 2}, {450, 1}, {499, 1}}},
      {"bad run across blocks and a stretch", 3000, 0, {{1950, 120}}},
      {"bad area of seven blocks", 3000, 0, {{1950, 700}}},
      {"bad areas at both ends of a block", 3000, 0, {{1000, 10}, {1090, 10}}},
      {"every other sector of a block", 3000, 0, {{600, 1}, {602, 1}, {604, 1}, {606, 1}, {650, 1}, {698, 1}}},
      {"bad last sector of the disk", 2950, 0, {{2949, 1}}},
      {"partition at sector 63", 3000, 63, {{163, 1}, {1000, 3}}},
  };
  unsigned seed = 40;
  for (const Layout &layout : layouts) {
    SCOPED_TRACE(layout.name);
    auto disk = CorpusDisk(layout.diskSectors, seed++);
    for (const auto &[first, count] : layout.badRuns) disk->MarkBadRange(first, count);
    FakeDisk classic(*disk);
    FakeDisk rescuing(*disk);
    NoPump pump;
    {
      ReadPipeline pipeline(&classic, {layout.partitionStart}, pump);
      while (pipeline.Next() != nullptr) {
      }
    }
    std::vector<bool> arrived(layout.diskSectors, false);
    ReadPipeline pipeline(&rescuing, {layout.partitionStart}, pump, ReadPipeline::Stage::kRawOnly,
                          FailedBlockReading::kEverySector);
    while (const PipelineBlock *block = pipeline.Next()) {
      const SourceBlock &source = block->source;
      for (std::uint64_t k = 0; k < kBlockSectors && source.sector + k < layout.diskSectors; ++k) {
        if (k >= source.delivered / 512 && !source.rescued.test(k)) continue;
        const std::uint64_t s = source.sector + k;
        arrived[s] = true;
        EXPECT_EQ(0, std::memcmp(source.bytes + k * 512, disk->Sector(s), 512)) << "sector " << s;
      }
    }
    std::set<std::uint64_t> bad;
    for (const auto &[first, count] : layout.badRuns)
      for (std::uint64_t s = first; s < first + count; ++s) bad.insert(s);
    for (std::uint64_t s = layout.partitionStart; s < layout.diskSectors; ++s)
      EXPECT_EQ(arrived[s], bad.count(s) == 0) << "sector " << s;
    const std::vector<ReadCall> classicReads = classic.Reads(), rescuingReads = rescuing.Reads();
    for (const std::uint64_t s : bad)
      EXPECT_LE(ReadsOf(rescuingReads, s), ReadsOf(classicReads, s) + 1) << "sector " << s;
    // Per block, a few sectors alone for each side of each bad area in it
    // and a middle sector, and the first sector.
    const auto blockOf = [&](std::uint64_t s) { return (s - layout.partitionStart) / kBlockSectors; };
    std::map<std::uint64_t, int> badAlone, badAreas;
    for (const ReadCall &call : rescuingReads)
      if (call.length == 512 && bad.count(call.offset / 512) != 0) ++badAlone[blockOf(call.offset / 512)];
    for (const auto &[first, count] : layout.badRuns)
      for (std::uint64_t b = blockOf(first); b <= blockOf(first + count - 1); ++b) ++badAreas[b];
    for (const auto &[block, reads] : badAlone)
      EXPECT_LE(reads, 1 + badAreas[block] * (2 * kBadSectorsInRow + 1)) << "block " << block;
  }
}

// A disk that asks the reader to stop at its first one-sector read.
class StopAtFirstSectorRead final : public BlockDevice {
 public:
  StopAtFirstSectorRead(FakeDisk &disk, std::stop_source *stop) : disk_(disk), stop_(stop) {}
  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    if (length == 512 && stop_ != nullptr) stop_->request_stop();
    return disk_.ReadAt(offset, buffer, length);
  }
  std::optional<std::uint64_t> SizeInBytes() const override { return disk_.SizeInBytes(); }
  const std::string &Path() const override { return disk_.Path(); }

 private:
  FakeDisk &disk_;
  std::stop_source *stop_;
};

// A pass that stops while a failed block is read sector by sector does not
// wait for the rest of its sectors, nor for the stretch's other blocks: on
// a failing disk each read may take seconds.
TEST(StretchReader, StopEndsReadingSectorBySector) {
  for (const bool stopping : {false, true}) {
    SCOPED_TRACE(stopping ? "stopped" : "not stopped");
    FakeDisk disk(std::vector<std::uint8_t>(300 * 512));
    disk.MarkBad(10);
    std::stop_source stop;
    StopAtFirstSectorRead device(disk, stopping ? &stop : nullptr);
    StretchReader reader(&device, 0, 300, FailedBlockReading::kEverySector);
    Stretch stretch;
    reader.Fill(stretch, stop.get_token());
    int sectorReads = 0;
    for (const ReadCall &call : disk.Reads()) sectorReads += call.length == 512 ? 1 : 0;
    // Sectors 10 to 99 of the failed block, or only the first of them.
    EXPECT_EQ(sectorReads, stopping ? 1 : 90);
    EXPECT_EQ(stretch.count, stopping ? 1 : 3);
  }
}

// A disk whose reads hang until the test lets them go, as a failing disk's
// may for seconds or minutes.
class HangingDisk final : public BlockDevice {
 public:
  explicit HangingDisk(FakeDisk &disk) : disk_(disk) {}
  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return free_; });
    return disk_.ReadAt(offset, buffer, length);
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      free_ = true;
    }
    released_.notify_all();
  }
  std::optional<std::uint64_t> SizeInBytes() const override { return disk_.SizeInBytes(); }
  const std::string &Path() const override { return disk_.Path(); }

 private:
  FakeDisk &disk_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool free_ = false;
};

// The window's side while the pass waits: the third message is the user's
// Stop, the fifth comes after the disk's read returned.
class StopAtThirdMessage final : public MessagePump {
 public:
  StopAtThirdMessage(std::atomic<bool> &stop, HangingDisk &disk) : stop_(stop), disk_(disk) {}
  void PumpOneMessage() override {
    ++pumped;
    if (pumped == 3) stop_ = true;
    if (pumped == 5) disk_.Release();
  }
  int pumped = 0;

 private:
  std::atomic<bool> &stop_;
  HangingDisk &disk_;
};

// While a read hangs, the window's messages go on being pumped; a Stop ends
// the wait for the block at once, and the pipeline goes only when the read
// has returned (it cannot be broken off), pumping meanwhile.
TEST(ReadPipeline, PumpsWhileTheDiskHangsAndStopEndsTheWait) {
  FakeDisk fake(std::vector<std::uint8_t>(3000 * 512));
  HangingDisk disk(fake);
  std::atomic<bool> stop{false};
  StopAtThirdMessage pump(stop, disk);
  {
    ReadPipeline pipeline(&disk, {0}, pump);
    pipeline.StopWhen(stop);
    EXPECT_EQ(pipeline.Next(), nullptr);
    EXPECT_EQ(pump.pumped, 3);
  }
  EXPECT_GE(pump.pumped, 5);
}

// A pass stopped early drops the pipeline while it still reads ahead.
TEST(ReadPipeline, StopsCleanlyInTheMiddleOfADisk) {
  DriveUnderTest drive(CorpusDisk(20000, 3));
  drive.disk->MarkBad(7000);
  for (int taken : {0, 1, 45, 71}) {
    ReadPipeline pipeline(drive.handles.Device(0x80), {0}, drive.pump);
    for (int b = 0; b < taken; ++b) ASSERT_NE(pipeline.Next(), nullptr);
  }
}

}  // namespace
}  // namespace orlamo::testing
