// What the runner does the same for every pass: a disk that stops
// answering or changes its size ends the pass with the truth, and the map
// of what was read is written beside the output.

#include "dravik/recovery/runner/pass_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dravik/recovery/safe_mode_drive_list.h"
#include "dravik/recovery/tests/pass_fixture.h"
#include "dravik/recovery/thorough/thorough_pass.h"
#include "dravik/recovery/whole_disk_pass.h"

namespace orlamo::testing {
namespace {

struct MapLine {
  std::uint64_t from;
  std::uint64_t size;
  char status;
  bool operator==(const MapLine &) const = default;
};

// The `pos size status` lines of a map file, after its status line.
std::vector<MapLine> MapLines(const std::string &text, std::string *statusLine = nullptr) {
  std::vector<MapLine> lines;
  std::istringstream in(text);
  bool statusSeen = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (!statusSeen) {
      statusSeen = true;
      if (statusLine != nullptr) *statusLine = line;
      continue;
    }
    std::istringstream fields(line);
    std::string from, size;
    char status = 0;
    fields >> from >> size >> status;
    lines.push_back({std::stoull(from, nullptr, 16), std::stoull(size, nullptr, 16), status});
  }
  return lines;
}

class PassRunnerTest : public PassFixture {
 protected:
  void SelectDisk() {
    ASSERT_TRUE(drives->OpenPhysicalDrive(0));
    const DriveTree tree = SafeModeDriveTree(*drives);
    window.selected = *tree.FindByText("Hard disk 0x80");
  }
  PassOutcome Run(bool thorough) {
    PassContext context = Context();
    return thorough ? thorough::RunThoroughDiskPass(context) : RunWholeDiskPass(context);
  }
  std::uint64_t LastSectorAsked() const {
    std::uint64_t last = 0;
    for (const ReadCall &call : disk->Reads()) last = std::max<std::uint64_t>(last, (call.offset + call.length) / 512);
    return last;
  }
};

// A disk that dropped off the bus (ENXIO) ends the pass at once; one that
// answers every read with an error ends it after a long silent stretch.
// Neither is read to its end, and neither is reported as completed.
TEST_F(PassRunnerTest, DiskThatStopsAnsweringEndsThePassWhereItStopped) {
  struct Case {
    const char *name;
    bool thorough;
    int error;
    std::uint64_t lastAskedBelow;  // no read reaches this sector (read-ahead goes a few stretches on)
  };
  // Silent from sector 3000 on a disk of 160,000 sectors: 1,024 silent
  // blocks later (sector 105,400) the disk is given up.
  const Case cases[] = {
      {"classic, gone", false, ENXIO, 20000},
      {"thorough, gone", true, ENXIO, 20000},
      {"classic, silent", false, EIO, 3000 + 1025 * 100 + 20000},
      {"thorough, silent", true, EIO, 3000 + 1025 * 100 + 20000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    MakeDisk(160000);
    for (std::uint64_t s = 0; s < 3000; s += 10) PutLine(s);
    disk->FailFrom(3000, c.error);
    window = RecordingWindow{};
    SelectDisk();
    PassContext context = Context();
    context.destinationFolder = folder.Folder();
    const PassOutcome outcome = c.thorough ? thorough::RunThoroughDiskPass(context) : RunWholeDiskPass(context);
    EXPECT_EQ(outcome, PassOutcome::kDiskGone);
    EXPECT_LT(LastSectorAsked(), c.lastAskedBelow);
    ASSERT_EQ(window.reports.size(), 1u);
    const std::string &report = window.reports[0];
    EXPECT_EQ(report.find("completed"), std::string::npos) << report;
    EXPECT_NE(report.find("The disk stopped answering at sector 3000"), std::string::npos) << report;
    // What was read before is kept, and the map says where reading stood.
    const std::vector<MapLine> map = MapLines(ReadFileBytes(folder.File("rescue.map")));
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(map.front(), (MapLine{0, 3000 * 512, '+'}));
    EXPECT_EQ(map.back().status, '?');
    EXPECT_EQ(map.back().from + map.back().size, 160000u * 512);
    if (!c.thorough) {
      EXPECT_EQ(ReadFileBytes(folder.File("recoveredtxt.txt")), Lines(0, 3000, 10));
    }
  }
}

TEST_F(PassRunnerTest, DiskThatChangesSizeIsNotReportedAsCompleted) {
  MakeDisk(3000);
  for (std::uint64_t s = 0; s < 3000; s += 10) PutLine(s);
  SelectDisk();
  window.onStatus = [this](int count) {
    if (count == 5) disk->ChangeSize(1000 * 512);
  };
  EXPECT_EQ(Run(false), PassOutcome::kDiskGone);
  ASSERT_EQ(window.reports.size(), 1u);
  EXPECT_NE(window.reports[0].find("The disk's size changed during the pass"), std::string::npos)
      << window.reports[0];
  EXPECT_EQ(window.reports[0].find("completed"), std::string::npos);
}

// The map after a whole pass over bad sectors: what ddrescue would have
// written, with the bad sectors where they are and nothing left untried.
TEST_F(PassRunnerTest, MapOfAWholePassMarksTheBadSectors) {
  MakeDisk(1050);
  for (std::uint64_t s = 0; s < 1050; s += 10) PutLine(s);
  disk->MarkBadRange(250, 2);
  SelectDisk();
  EXPECT_EQ(Run(true), PassOutcome::kCompleted);
  std::string status;
  const std::vector<MapLine> map = MapLines(ReadFileBytes(dest.File("rescue.map")), &status);
  EXPECT_EQ(status.substr(0, status.find(' ')), "0x00083400");  // 1050 sectors: where reading ended
  EXPECT_NE(status.find('+'), std::string::npos) << status;
  ASSERT_FALSE(map.empty());
  std::uint64_t at = 0;
  for (const MapLine &line : map) {
    EXPECT_EQ(line.from, at);
    at += line.size;
    EXPECT_NE(line.status, '?');
  }
  EXPECT_EQ(at, 1050u * 512);
  const auto bad = std::find_if(map.begin(), map.end(), [](const MapLine &l) { return l.status == '-'; });
  ASSERT_NE(bad, map.end());
  EXPECT_EQ(bad->from, 250u * 512);
}

// The unreadable count is of sectors the disk has: a failed last block
// that is short because the disk ends counts only its own sectors.
TEST_F(PassRunnerTest, UnreadableCountEndsAtTheDisksEnd) {
  MakeDisk(1050);
  for (std::uint64_t s = 0; s < 1050; s += 10) PutLine(s);
  disk->MarkBadRange(1000, 50);
  SelectDisk();
  EXPECT_EQ(Run(true), PassOutcome::kCompleted);
  ASSERT_EQ(window.reports.size(), 1u);
  EXPECT_NE(window.reports[0].find("Sectors that could not be read: 50 (25 KB, 4.76% of those read)."),
            std::string::npos)
      << window.reports[0];
}

// On a 4Kn disk a bad device sector is eight of ours: it is asked for at
// most twice in a pass (the block's read, then alone), however its eight
// sectors are read around.
TEST_F(PassRunnerTest, BadDeviceSectorOfA4KnDiskIsAskedForAtMostTwice) {
  for (const bool thorough : {false, true}) {
    SCOPED_TRACE(thorough ? "thorough" : "classic");
    TempDir folder;
    MakeDisk(4000);
    disk->SetLogicalSectorSize(4096);
    for (std::uint64_t s = 0; s < 4000; ++s) PutLine(s);
    disk->MarkBadRange(2048, 8);  // device sector 256
    window = RecordingWindow{};
    SelectDisk();
    PassContext context = Context();
    context.destinationFolder = folder.Folder();
    EXPECT_EQ(thorough ? thorough::RunThoroughDiskPass(context) : RunWholeDiskPass(context),
              PassOutcome::kCompleted);
    int asked = 0;
    for (const ReadCall &call : disk->Reads())
      if (call.offset < 2056u * 512 && call.offset + call.length > 2048u * 512) ++asked;
    EXPECT_LE(asked, 2);
  }
}

// A pass killed after a checkpoint, its files longer than the checkpoint
// says (what was written after it), goes on with --resume from there and
// ends with files byte for byte those of a pass that was never stopped.
TEST_F(PassRunnerTest, ResumedPassEndsWithTheFilesOfAPassNeverStopped) {
  MakeDisk(10000);
  for (std::uint64_t s = 0; s < 10000; s += 7) PutLine(s);
  const std::string word = "Dear Anna\rThe orchard\rpays";
  for (std::uint64_t s = 33; s < 10000; s += 101) std::copy(word.begin(), word.end(), disk->Sector(s));
  disk->MarkBadRange(4321, 3);
  SelectDisk();
  ASSERT_EQ(Run(false), PassOutcome::kCompleted);
  const std::string wholeText = TextOutput(), wholeDocument = DocumentOutput();

  TempDir folder, saved;
  window = RecordingWindow{};
  SelectDisk();
  // The map taken at a checkpoint, as a kill leaves it; the pass is then
  // stopped well after, so its files hold more than the checkpoint.
  window.onStatus = [&](int count) {
    if (count == 45) std::filesystem::copy_file(folder.File("rescue.map"), saved.File("rescue.map"));
    if (count == 70) {
      state.aborted = true;
      state.stopRequested = true;
    }
  };
  PassContext first = Context();
  first.destinationFolder = folder.Folder();
  EXPECT_EQ(RunWholeDiskPass(first), PassOutcome::kAborted);
  std::filesystem::copy_file(saved.File("rescue.map"), folder.File("rescue.map"),
                             std::filesystem::copy_options::overwrite_existing);
  const std::string map = ReadFileBytes(folder.File("rescue.map"));
  ASSERT_NE(map.find("# checkpoint: sector="), std::string::npos) << map;

  window = RecordingWindow{};
  SelectDisk();
  const std::size_t readsBefore = disk->Reads().size();
  PassContext again = Context();
  again.destinationFolder = folder.Folder();
  again.resume = true;
  EXPECT_EQ(RunWholeDiskPass(again), PassOutcome::kCompleted);
  EXPECT_TRUE(ReadFileBytes(folder.File("recoveredtxt.txt")) == wholeText);
  EXPECT_TRUE(ReadFileBytes(folder.File("recoveredword.doc")) == wholeDocument);
  // Not a sector before the checkpoint was asked for again.
  const std::uint64_t checkpoint = std::stoull(map.substr(map.find("sector=") + 7));
  EXPECT_GT(checkpoint, 0u);
  const std::vector<ReadCall> reads = disk->Reads();
  for (std::size_t k = readsBefore; k < reads.size(); ++k) EXPECT_GE(reads[k].offset, checkpoint * 512);
  ASSERT_EQ(window.reports.size(), 1u);
  EXPECT_EQ(window.reports[0].rfind("Process completed.", 0), 0u) << window.reports[0];
}

// --resume refuses what it cannot go on from, and changes nothing.
TEST_F(PassRunnerTest, ResumeRefusesWithoutAMapOfThisDisk) {
  MakeDisk(3000);
  for (std::uint64_t s = 0; s < 3000; s += 7) PutLine(s);
  const std::string otherDisk = "# Mapfile. Created by dravik-recover\n# checkpoint: sector=1000 disk=999 text=0 "
                                "document=0\n0x00000000  +  1\n0x00000000  0x000F4200  +\n";
  const std::string shorter = "# Mapfile. Created by dravik-recover\n# checkpoint: sector=1000 disk=1536000 "
                              "text=99999 document=0\n0x00000000  +  1\n0x00000000  0x0007D000  +\n";
  const struct {
    const char *name;
    std::string map;
    bool thorough;
    const char *message;
  } cases[] = {
      {"no map", "", false, "holds no map with a checkpoint"},
      {"map of another disk", otherDisk, false, "belongs to another disk (one of 999 bytes)"},
      {"files shorter than the checkpoint", shorter, false, "hold less than the map's checkpoint says"},
      {"thorough pass", shorter, true, "cannot be continued yet"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    if (!c.map.empty()) std::ofstream(folder.File("rescue.map")) << c.map;
    std::ofstream(folder.File("recoveredtxt.txt")) << "kept";
    window = RecordingWindow{};
    SelectDisk();
    PassContext context = Context();
    context.destinationFolder = folder.Folder();
    context.resume = true;
    const PassOutcome outcome =
        c.thorough ? thorough::RunThoroughDiskPass(context) : RunWholeDiskPass(context);
    EXPECT_NE(outcome, PassOutcome::kCompleted);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_NE(window.messages.back().text.find(c.message), std::string::npos) << window.messages.back().text;
    EXPECT_TRUE(window.reports.empty());
  }
}

}  // namespace
}  // namespace orlamo::testing
