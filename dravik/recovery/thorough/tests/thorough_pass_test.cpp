#include "dravik/recovery/thorough/thorough_pass.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dravik/recovery/safe_mode_drive_list.h"
#include "dravik/recovery/tests/pass_fixture.h"
#include "dravik/recovery/thorough/run_writer.h"

namespace orlamo::testing {
namespace {

using thorough::RunThoroughDiskPass;
using thorough::RunThoroughRangePass;

// Lines of a document that fills `sectors` sectors from `first` on.
std::string Document(std::uint64_t first, std::uint64_t sectors) {
  std::string text;
  for (int line = 0; text.size() < sectors * 512; ++line)
    text += "Survey " + std::to_string(first) + " line " + std::to_string(line) + ": the ditch along the lane.\r\n";
  text.resize(sectors * 512 - 2);
  return text + "\r\n";
}

struct IndexedRun {
  std::uint64_t offset;
  std::uint64_t end;
};

class ThoroughPassTest : public PassFixture {
 protected:
  void PutDocument(std::uint64_t first, std::uint64_t sectors) {
    const std::string text = Document(first, sectors);
    std::copy(text.begin(), text.end(), disk->Sector(first));
  }
  PassOutcome RunDisk() {
    window.selected = *SafeModeDriveTree(*drives).FindByText("Hard disk 0x80");
    PassContext context = Context();
    return RunThoroughDiskPass(context);
  }
  std::vector<IndexedRun> Index() const {
    std::vector<IndexedRun> runs;
    std::istringstream in(ReadFileBytes(dest.File(thorough::kIndexFileName)));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream cells(line);
      IndexedRun run{};
      cells >> run.offset >> run.end;
      runs.push_back(run);
    }
    return runs;
  }
  std::vector<std::string> CurrentSectorLines() const {
    std::vector<std::string> lines;
    for (const auto &status : window.statuses) lines.push_back(status.at(1));
    return lines;
  }
};

// Documents in good blocks come back whole; a bad sector inside one cuts
// it in two: what the block gave before the bad sector stays, the block's
// other sectors are a hole. The half block at the disk's end is read.
TEST_F(ThoroughPassTest, ReadsTheWholeDiskAroundBadSectors) {
  MakeDisk(1050);
  PutDocument(10, 20);
  PutDocument(300, 150);
  PutDocument(1010, 30);
  disk->MarkBad(350);
  EXPECT_EQ(RunDisk(), PassOutcome::kCompleted);
  const std::vector<IndexedRun> runs = Index();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].offset, 10u * 512);
  EXPECT_EQ(runs[0].end, 30u * 512);
  EXPECT_EQ(runs[1].offset, 300u * 512);
  EXPECT_EQ(runs[2].end, 450u * 512);
  EXPECT_LE(runs[1].end, 350u * 512);
  EXPECT_EQ(runs[2].offset, 400u * 512);
  EXPECT_EQ(runs[3].offset, 1010u * 512);
  EXPECT_EQ(runs[3].end, 1040u * 512);
  EXPECT_EQ(ReadFileBytes(dest.File(thorough::RunFileName(1010 * 512, thorough::RunEncoding::kAscii))),
            Document(1010, 30));
  // Nine whole blocks (the failed one is not counted), then 50 sectors.
  EXPECT_EQ(CurrentSectorLines().back(), "Current sector 950");
  // The last run ends with the disk, after the last status.
  EXPECT_EQ(window.statuses.back().at(0), "Text runs saved: 3");
  ASSERT_EQ(window.reports.size(), 1u);
  // 200 sectors of documents less the 50 of the hole and the torn lines beside it.
  EXPECT_EQ(window.reports[0], "Thorough pass completed. 4 text runs, 75 KB, saved in " + dest.Folder() +
                                   " (list with places on the disk: index.tsv)");
  EXPECT_FALSE(state.running);
}

struct FailureCase {
  const char *name;
  std::uint64_t sectors;
  bool sizeKnown;
  std::uint64_t badFirst, badCount;
  std::uint64_t lastDocument;  // sector of the last document that must come back
  std::size_t runs;
};

// The whole-disk pass's rule: failed blocks end the pass only past the
// disk's end, or after six in a row when its size is unknown.
TEST_F(ThoroughPassTest, FailedBlocksEndThePassOnlyPastTheEnd) {
  const FailureCase cases[] = {
      {"bad-area-inside", 3000, true, 500, 1000, 2901, 20},
      {"size-unknown", 3000, false, 500, 600, 401, 5},
  };
  for (const FailureCase &c : cases) {
    SCOPED_TRACE(c.name);
    window = RecordingWindow{};
    MakeDisk(c.sectors);
    if (!c.sizeKnown) disk->HideSize();
    for (std::uint64_t b = 0; b < c.sectors / 100; ++b) PutDocument(b * 100 + 1, 4);
    disk->MarkBadRange(c.badFirst, c.badCount);
    EXPECT_EQ(RunDisk(), PassOutcome::kCompleted);
    const std::vector<IndexedRun> runs = Index();
    ASSERT_EQ(runs.size(), c.runs);
    EXPECT_EQ(runs.back().offset, c.lastDocument * 512);
  }
}

TEST_F(ThoroughPassTest, StopEndsThePassAndKeepsWhatWasFound) {
  MakeDisk(2000);
  for (std::uint64_t b = 0; b < 20; ++b) PutDocument(b * 100 + 5, 10);
  window.onStatus = [this](int count) {
    if (count == 3) {
      state.aborted = true;
      state.stopRequested = true;
    }
  };
  EXPECT_EQ(RunDisk(), PassOutcome::kAborted);
  EXPECT_EQ(Index().size(), 3u);
  ASSERT_EQ(window.reports.size(), 1u);
  EXPECT_EQ(window.reports[0].rfind("Thorough pass stopped. 3 text runs, 15 KB, saved in ", 0), 0u);
}

TEST_F(ThoroughPassTest, NothingSelectedOrNoWritesNoFiles) {
  MakeDisk(100);
  PassContext context = Context();
  EXPECT_EQ(RunThoroughDiskPass(context), PassOutcome::kNothingSelected);
  window.answer = MessageAnswer::kNo;
  EXPECT_EQ(RunDisk(), PassOutcome::kDeclined);
  EXPECT_TRUE(std::filesystem::is_empty(dest.Path()));
}

// A range reads exactly its sectors: a document that goes on past the end
// is cut there, and nothing after it is read.
TEST_F(ThoroughPassTest, RangeReadsExactlyTheRange) {
  MakeDisk(5000);
  PutDocument(900, 200);   // starts before the range
  PutDocument(2000, 20);
  PutDocument(2990, 20);   // runs past its end
  PutDocument(3200, 10);   // after it
  drives->OpenPhysicalDrive(0);
  DriveDescriptor item;
  item.drive = 0x80;
  item.type = DescriptorType::kPartition;
  item.ntRelativeSectors = 1000;
  item.numSectors = 2000;
  item.letterIndex = 0;
  window.selected = TreeItem{"FAT32 Disk 1 on Hard Disk 1", 1, kImagePartition, item};
  window.rangeStart = "1000";
  window.rangeEnd = "2000";
  PassContext context = Context();
  EXPECT_EQ(RunThoroughRangePass(context), PassOutcome::kCompleted);
  const std::vector<IndexedRun> runs = Index();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].offset, 1000u * 512);
  EXPECT_EQ(runs[0].end, 1100u * 512);
  EXPECT_EQ(runs[1].offset, 2000u * 512);
  EXPECT_EQ(runs[2].end, 3000u * 512);
  ASSERT_EQ(window.statuses.size(), 20u);
  EXPECT_EQ(window.statuses[0].at(0), "Percent:  5.000000%");
  EXPECT_EQ(window.statuses.back().at(0), "Percent:  100.000000%");
  EXPECT_EQ(window.statuses.back().at(1), "Current sector 2000");
  EXPECT_EQ(window.events.back(), "drive page");
  for (const ReadCall &read : disk->Reads()) EXPECT_LE(read.offset + read.length, 3000u * 512 + 1024 * 1024);
}

}  // namespace
}  // namespace orlamo::testing
