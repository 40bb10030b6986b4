/*
 * Drives the whole-disk recovery pass over fake disks set up by PassFixture and checks what it
 * reads, writes and shows. Each test makes a disk with MakeDisk, places known text with PutLine
 * and picks the disk item from the safe-mode tree. It then runs the pass and compares the text and
 * document outputs, the per-block status lines, the progress bar, the messages and the final
 * report. Answers, the write clock, the same-disk probe and the output folder are swapped in
 * through the window and PassContext. Two helpers count how often each bad sector was requested,
 * so the pass can be held to a plain block-by-block reader's count.
 */
#include "dravik/recovery/whole_disk_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "common/message_table.h"
#include "common/message_tables.h"
#include "dravik/disk/sector_reader.h"
#include "dravik/recovery/safe_mode_drive_list.h"
#include "dravik/recovery/read_pipeline.h"
#include "dravik/recovery/tests/pass_fixture.h"
#include "tests/support/classifier/classifier_corpus.h"
#include "tests/support/classifier/classifier_reference.h"
#include "tests/support/no_pump.h"

namespace orlamo::testing {
namespace {

// One input text for DriveNumberFromItemText and the drive it should yield, or nullopt when it
// yields none.
struct DriveTextCase {
  const char *text;
  std::optional<std::uint16_t> drive;
};

// The cases show the rule: the character after the first '8', plus 0x50. So '0' (0x30) gives 0x80
// and '1' gives 0x81. Text with no '8', or with an '8' as its last character, yields nothing.
TEST(DriveNumberFromItemText, TakesTheCharacterAfterTheFirstEight) {
  const DriveTextCase cases[] = {
      {"Hard disk 0x80", 0x80}, {"Hard disk 0x81", 0x81}, {"Hard disk 0x89", 0x89},
      {"Disk 18x", 'x' + 0x50}, {"no such digit", std::nullopt}, {"ends in 8", std::nullopt},
  };
  for (const DriveTextCase &c : cases) EXPECT_EQ(DriveNumberFromItemText(c.text), c.drive) << c.text;
}

// How many read requests covered each of `sectors`.
std::map<std::uint64_t, int> RequestsOfSectors(const std::vector<ReadCall> &reads,
                                               const std::set<std::uint64_t> &sectors) {
  std::map<std::uint64_t, int> counts;
  // Every listed sector starts at zero, so a sector that no read touched still appears in the
  // result and the caller's .at() cannot throw.
  for (const std::uint64_t s : sectors) counts[s] = 0;
  // For each read, walk the listed sectors from the one holding its first byte up to its last
  // byte. A read at offset 51200 of 51200 bytes counts sectors 100 to 199.
  for (const ReadCall &call : reads)
    for (auto it = counts.lower_bound(call.offset / 512); it != counts.end() && it->first * 512 < call.offset + call.length;
         ++it)
      it->second += 1;
  return counts;
}

// The requests a reader of one block at a time makes over a disk of
// `diskSectors` with these bad sectors.
std::map<std::uint64_t, int> BlockByBlockRequests(const std::set<std::uint64_t> &bad, std::uint64_t diskSectors) {
  // A separate disk with the same bad sectors, so the baseline's reads are counted apart from the
  // disk under test.
  auto twin = FakeDisk::OfSectors(diskSectors);
  for (const std::uint64_t s : bad) twin->MarkBad(s);
  DriveHandleTable handles;
  handles.Store(0x80, std::make_unique<SharedFakeDisk>(twin));
  NoPump pump;
  std::vector<std::uint8_t> block(100 * 512);
  DriveDescriptor request;
  request.drive = 0x80;
  request.numSectors = 100;
  // Reads 100 sectors at a time from sector 0 through ReadSectors rather than the pass, and each
  // failing block adds its requests to the counts.
  for (std::uint64_t at = 0; at < diskSectors; at += 100) {
    request.relativeSectors = static_cast<std::uint32_t>(at);
    ReadSectors(handles, request, block.data(), pump);
  }
  return RequestsOfSectors(twin->Reads(), bad);
}

// Adds to PassFixture the steps every pass test repeats: picking the disk, running with the
// fixture's context, and reading back the status lines.
class WholeDiskPassTest : public PassFixture {
 protected:
  // Builds the safe-mode tree over the fake disk and selects its disk item.
  void SelectDisk() {
    const DriveTree tree = SafeModeDriveTree(*drives);
    // FindByText is dereferenced unchecked, so MakeDisk must have opened drive 0x80 first.
    window.selected = *tree.FindByText("Hard disk 0x80");
  }
  PassOutcome Run() {
    PassContext context = Context();
    return RunWholeDiskPass(context);
  }
  std::vector<std::string> CurrentSectorLines() const {
    std::vector<std::string> lines;
    // Keeps only the first field of each status update, the "Current sector" line, giving one
    // entry per block shown.
    for (const auto &status : window.statuses) lines.push_back(status.at(0));
    return lines;
  }
  static std::vector<std::string> ExpectedSectorLines(int blocks) {
    std::vector<std::string> lines;
    // One line per 100-sector block, naming the sector after it: blocks = 3 gives 100, 200 and
    // 300.
    for (int b = 1; b <= blocks; ++b) lines.push_back("Current sector " + std::to_string(b * 100));
    return lines;
  }
};

// One opened disk gives a root with no descriptor and a single child under it (parent 0), while
// the range fields and the information area show fixed safe-mode text.
TEST_F(WholeDiskPassTest, ListsTheOpenedDisksInSafeMode) {
  MakeDisk(100);
  BuildSafeModeDriveList(*drives, window);
  ASSERT_TRUE(window.tree.has_value());
  const auto &items = window.tree->Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "Physical Drives");
  EXPECT_FALSE(items[0].descriptor.has_value());
  EXPECT_EQ(items[1].text, "Hard disk 0x80");
  EXPECT_EQ(items[1].parent, 0);
  EXPECT_TRUE(items[1].descriptor.has_value());
  EXPECT_EQ(window.rangeStart, "Not Available Copy all disk");
  EXPECT_EQ(window.rangeEnd, "Not Available:Copy all disk");
  EXPECT_EQ(window.information, std::vector<std::string>{"Not Available in safe mode "});
}

TEST_F(WholeDiskPassTest, NothingSelectedTouchesNoFiles) {
  MakeDisk(300);
  const DriveTree tree = SafeModeDriveTree(*drives);
  DriveDescriptor unopened;
  unopened.drive = 0x83;
  // Each selection fails a different way: none at all, the root, a disk item with empty text, and
  // a drive that was never opened.
  const std::optional<TreeItem> selections[] = {
      std::nullopt,
      tree.Items()[0],                                              // the root carries no record
      TreeItem{"", 0, kImagePartition, tree.Items()[1].descriptor},  // no text
      TreeItem{"Hard disk 0x83", 0, kImagePartition, unopened},      // a drive that is not open
  };
  for (const auto &selection : selections) {
    // A fresh window per case, so messages and events from the earlier case do not pile up.
    // Spanish checks that the message follows the window's language.
    window = RecordingWindow{};
    window.language = kSpanish;
    window.selected = selection;
    EXPECT_EQ(Run(), PassOutcome::kNothingSelected);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].caption, "Tekvora OrlamoRecovery");
    EXPECT_EQ(window.messages[0].text, "¡Seleccione un disco o una partición!");
    // The message is shown, then the drive page is returned to, and no output file is made.
    EXPECT_EQ(window.events, (std::vector<std::string>{"message:Tekvora OrlamoRecovery", "drive page"}));
    EXPECT_FALSE(state.running);
    EXPECT_FALSE(state.stopRequested);
    EXPECT_FALSE(OutputsExist());
  }
}

TEST_F(WholeDiskPassTest, AnsweringNoReadsNothing) {
  MakeDisk(300);
  SelectDisk();
  // Answering No to the start question must end the pass before any read or any file is made.
  window.answer = MessageAnswer::kNo;
  EXPECT_EQ(Run(), PassOutcome::kDeclined);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "Start recovery?");
  EXPECT_EQ(window.messages[0].buttons, MessageButtons::kYesNo);
  EXPECT_TRUE(disk->Reads().empty());
  EXPECT_FALSE(OutputsExist());
  EXPECT_FALSE(state.running);
  EXPECT_TRUE(window.reports.empty());
}

TEST_F(WholeDiskPassTest, ReadsTheWholeDiskAndEndsAtItsEnd) {
  // 1050 sectors are ten full blocks plus a 50-sector block at the end.
  MakeDisk(1050);
  for (std::uint64_t s : {0, 7, 550, 999, 1049}) PutLine(s);
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  // The half block at the end is classified for the sectors it has.
  EXPECT_EQ(TextOutput(), LineText(0) + LineText(7) + LineText(550) + LineText(999) + LineText(1049));
  EXPECT_EQ(DocumentOutput(), "");
  std::vector<std::string> sectorLines = ExpectedSectorLines(10);
  // The short last block is shown as ending at 1050, not 1100.
  sectorLines.push_back("Current sector 1050");
  EXPECT_EQ(CurrentSectorLines(), sectorLines);
  const std::vector<std::string> &last = window.statuses.back();
  EXPECT_EQ(std::vector<std::string>(last.begin(), last.begin() + 5),
            (std::vector<std::string>{"Current sector 1050", "txt recovered: 0 KB", "word recovered: 0 KB",
                                      "Time elapsed:  0: 0:11", "Read: 100.00% of 1050 sectors"}));
  EXPECT_EQ(last.back(), "Unreadable so far: 0 sectors (0 KB, 0.00%)");
  // Nothing is asked for past the last sector.
  for (const ReadCall &call : disk->Reads()) EXPECT_LT(call.offset, 1050u * 512) << call.offset;
  EXPECT_EQ(window.reports, std::vector<std::string>{"Process completed. 0 KB text and 0 kb .doc saved "});
  // Each PutLine line is 13 bytes, so five lines make 65. The report's "0 KB" shows that the
  // kilobyte figure is truncated.
  EXPECT_EQ(state.textBytes, 5 * 13);
  EXPECT_FALSE(state.running);
  // A completed pass leaves stopRequested set.
  EXPECT_TRUE(state.stopRequested);
  // The bar follows the sectors read, a whole percent at a time.
  EXPECT_EQ(window.progress.front(), std::make_pair(0, false));
  // 100 / 1050 is 9.52%, shown as 9.
  EXPECT_EQ(window.progress.at(1), std::make_pair(9, true));  // 100 of 1050
  EXPECT_EQ(window.progress.back(), std::make_pair(100, true));
}

TEST_F(WholeDiskPassTest, LastSectorsOfTheDiskAreClassified) {
  struct EndCase {
    const char *name;
    std::size_t bytes;
    std::uint64_t textSector;
  };
  // Each case puts text near the end, where a short final block or a sector only partly in the
  // image could be lost, and the expected output requires it to be kept. 24576 sectors end with a
  // 76-sector block starting at 24500.
  const EndCase cases[] = {
      {"24576 sectors, text in the short final block", 24576 * 512, 24560},
      {"image ending inside a sector, text in that sector", 1050 * 512 + 100, 1050},
      {"image ending one byte into a sector", 700 * 512 + 1, 650},
  };
  for (const EndCase &c : cases) {
    SCOPED_TRACE(c.name);
    // One sector more than the whole sectors, then the image is cut back to the exact byte length.
    // This leaves sector 1050 with 100 bytes and sector 700 with 1, or drops the extra sector for
    // 24576 × 512.
    MakeDisk(c.bytes / 512 + 1);
    disk->Bytes().resize(c.bytes);
    PutLine(3);
    PutLine(c.textSector);
    window = RecordingWindow{};
    SelectDisk();
    EXPECT_EQ(Run(), PassOutcome::kCompleted);
    EXPECT_EQ(TextOutput(), LineText(3) + LineText(c.textSector));
  }
}

// Bad areas of a failing disk: the blocks skipped are those a reader of one
// block at a time fails, and no bad sector is asked for more than once
// beyond what that reader asks.
TEST_F(WholeDiskPassTest, FailingDiskSkipsOnlyItsBadBlocksAndSparesItsBadSectors) {
  // Each case lists bad sector runs and the blocks, by first sector, that they should cause to be
  // skipped. A block fails if any one of its sectors is bad.
  struct BadCase {
    const char *name;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> badRuns;  // first sector, count
    std::vector<std::uint64_t> skippedBlocks;                     // first sectors
  };
  // In the first case, sector 349 fails block 300, sectors 500 to 1099 fail blocks 500 to 1000,
  // and sector 1200 fails block 1200.
  const BadCase cases[] = {
      {"bad sector, bad area, bad sector", {{349, 1}, {500, 600}, {1200, 1}}, {300, 500, 600, 700, 800, 900, 1000, 1200}},
      {"area across read-ahead stretches", {{1950, 2200}}, {1900, 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700,
                                                           2800, 2900, 3000, 3100, 3200, 3300, 3400, 3500, 3600,
                                                           3700, 3800, 3900, 4000, 4100}},
      {"first sectors of blocks", {{2000, 1}, {2300, 1}, {4000, 1}, {7900, 1}}, {2000, 2300, 4000, 7900}},
      {"scattered over a long disk", {{10, 1}, {4999, 2}, {6100, 3}, {7999, 1}}, {0, 4900, 5000, 6100, 7900}},
  };
  for (const BadCase &c : cases) {
    SCOPED_TRACE(c.name);
    MakeDisk(8000);
    // One line in the last sector of each of the 80 blocks, so a skipped block shows as its line
    // missing.
    for (std::uint64_t b = 0; b < 80; ++b) PutLine(b * 100 + 99);
    std::set<std::uint64_t> bad;
    for (const auto &[first, count] : c.badRuns) {
      disk->MarkBadRange(first, count);
      for (std::uint64_t s = first; s < first + count; ++s) bad.insert(s);
    }
    std::string expected;
    for (std::uint64_t b = 0; b < 80; ++b)
      if (std::find(c.skippedBlocks.begin(), c.skippedBlocks.end(), b * 100) == c.skippedBlocks.end())
        expected += LineText(b * 100 + 99);
    window = RecordingWindow{};
    SelectDisk();
    EXPECT_EQ(Run(), PassOutcome::kCompleted);
    EXPECT_EQ(TextOutput(), expected);
    // Every block is shown, failed or not: the status never stands still.
    EXPECT_EQ(window.statuses.size(), 80u);

    const std::map<std::uint64_t, int> asked = RequestsOfSectors(disk->Reads(), bad);
    const std::map<std::uint64_t, int> byBlocks = BlockByBlockRequests(bad, 8000);
    // The pass may ask for each bad sector at most once more than the block-by-block reader does.
    for (const std::uint64_t s : bad) EXPECT_LE(asked.at(s), byBlocks.at(s) + 1) << "sector " << s;
  }
}

// Over more read-ahead stretches than the pass holds at once, with failed
// blocks among them, the output is what the step-by-step classifier keeps
// of every good block in disk order: kept bytes that point into a stretch
// are written before the stretch is read over.
TEST_F(WholeDiskPassTest, OutputIsEveryGoodBlockClassifiedInDiskOrder) {
  // Two stretches more than kStretchesInFlight, plus 250 sectors past the last whole stretch.
  const std::uint64_t sectors = std::uint64_t{kStretchesInFlight + 2} * kStretchBlocks * kBlockSectors + 250;
  MakeDisk(sectors);
  const std::vector<classifier::Sector> mix = classifier::MakeDiskMix(static_cast<int>(sectors), 5);
  for (std::uint64_t s = 0; s < sectors; ++s) std::copy(mix[s].begin(), mix[s].end(), disk->Sector(s));
  // Single bad sectors, two of them neighbours, spread from near the start to near the end.
  const std::set<std::uint64_t> bad = {777, 4321, 4322, sectors / 2, sectors - 300};
  for (const std::uint64_t s : bad) disk->MarkBadRange(s, 1);

  // One classifier fed only the good blocks in disk order, so its state runs straight across
  // skipped blocks, and the pass must match it.
  ReferenceClassifier reference;
  std::string text;
  std::string document;
  for (std::uint64_t first = 0; first < sectors; first += kBlockSectors) {
    const std::uint64_t end = std::min(sectors, first + kBlockSectors);
    // A block is skipped when any bad sector lies in [first, end); the two lower_bound results
    // differ only then.
    if (bad.lower_bound(first) != bad.lower_bound(end)) continue;
    for (std::uint64_t s = first; s < end; ++s) {
      const SectorVerdict verdict = reference.ClassifySector(disk->Sector(s));
      // After a verdict the kept bytes sit in the reference's work area, and only the length given
      // for that verdict is appended.
      const auto kept = reinterpret_cast<const char *>(reference.WorkArea());
      if (verdict == SectorVerdict::kText) text.append(kept, static_cast<std::size_t>(reference.TextLength()));
      if (verdict == SectorVerdict::kDocument)
        document.append(kept, static_cast<std::size_t>(reference.DocumentLength()));
    }
  }
  // Both outputs must hold something, or the comparison below would prove little.
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(document.empty());

  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  // EXPECT_TRUE on == keeps gtest from printing both large outputs on a mismatch.
  EXPECT_TRUE(TextOutput() == text) << "text output differs";
  EXPECT_TRUE(DocumentOutput() == document) << "document output differs";
}

// A disk past 2 TiB: the sweep goes on past sector 2^32, shows the sectors
// as they are and ends at the disk's end instead of starting over.
TEST_F(WholeDiskPassTest, SweepCrossesSectorTwoToTheThirtyTwoAndEndsAtTheDiskEnd) {
  // 296 sectors below 2^32 (4294967296), so the third status line, 4294967300, is already past it.
  constexpr std::uint64_t kFirstStored = 4294967000;
  // The fake disk holds only 1050 sectors starting at kFirstStored; the last check makes sure
  // nothing below them is asked for.
  disk = FakeDisk::OfSectorsAt(kFirstStored, 1050);
  opener = std::make_unique<FakeOpener>(std::vector<std::shared_ptr<FakeDisk>>{disk});
  drives = std::make_unique<PhysicalDrives>(opener->Paths(), *opener);
  ASSERT_TRUE(drives->OpenPhysicalDrive(0));
  for (std::uint64_t s = kFirstStored + 50; s < kFirstStored + 1050; s += 100) PutLine(s);
  SelectDisk();
  PassContext context = Context();
  context.startSector = kFirstStored;
  EXPECT_EQ(RunWholeDiskPass(context), PassOutcome::kCompleted);
  // One line every 100 sectors from kFirstStored + 50, one per block.
  EXPECT_EQ(TextOutput(), Lines(kFirstStored + 50, kFirstStored + 1050, 100));
  // Ten full blocks plus the 50-sector tail, and the last line is the disk's end rather than a
  // wrap to 0.
  ASSERT_EQ(window.statuses.size(), 11u);
  EXPECT_EQ(window.statuses[2].at(0), "Current sector 4294967300");
  EXPECT_EQ(window.statuses.back().at(0), "Current sector 4294968050");
  for (const ReadCall &call : disk->Reads()) EXPECT_GE(call.offset, kFirstStored * 512);
}

TEST_F(WholeDiskPassTest, FailureCountStartsAgainAfterEveryGoodBlock) {
  // Blocks: fail, fail, good, fail, good, fail x5, good, then the disk ends.
  MakeDisk(1200);
  for (std::uint64_t b = 0; b < 12; ++b) PutLine(b * 100 + 50);
  // A bad sector 20 sectors into blocks 0, 1, 3 and 5 to 9 gives runs of two, one and five
  // failures, each ended by a good block, so no run reaches six.
  for (std::uint64_t b : {0, 1, 3, 5, 6, 7, 8, 9}) disk->MarkBad(b * 100 + 20);
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), LineText(250) + LineText(450) + LineText(1050) + LineText(1150));
  // All 12 blocks are shown, so five failures in a row do not end the pass.
  EXPECT_EQ(CurrentSectorLines(), ExpectedSectorLines(12));
}

TEST_F(WholeDiskPassTest, BadAreaInsideTheDiskDoesNotEndThePass) {
  MakeDisk(3000);
  for (std::uint64_t b = 0; b < 30; ++b) PutLine(b * 100 + 1);
  disk->MarkBadRange(500, 1000);  // blocks 5 to 14
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), Lines(1, 500, 100) + Lines(1501, 3000, 100));
  // Ten failed blocks in a row do not end the pass while the disk's size is known.
  EXPECT_EQ(CurrentSectorLines(), ExpectedSectorLines(30));
}

TEST_F(WholeDiskPassTest, WithoutAKnownSizeSixFailedBlocksEndThePass) {
  MakeDisk(3000);
  // The disk reports no size, so the run of failed blocks decides where the pass ends.
  disk->HideSize();
  for (std::uint64_t b = 0; b < 30; ++b) PutLine(b * 100 + 1);
  disk->MarkBadRange(500, 600);  // blocks 5 to 10
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), Lines(1, 500, 100));
  // The sixth failed block in a row ends it.
  EXPECT_EQ(CurrentSectorLines(), ExpectedSectorLines(11));
}

TEST_F(WholeDiskPassTest, StopEndsThePassBeforeTheNextBlock) {
  MakeDisk(2000);
  for (std::uint64_t b = 0; b < 20; ++b) PutLine(b * 100);
  SelectDisk();
  // Called with the count of statuses so far. At the third, both flags are set as a stop would set
  // them, so only blocks 0, 100 and 200 may be classified.
  window.onStatus = [this](int count) {
    if (count == 3) {
      state.aborted = true;
      state.stopRequested = true;
    }
  };
  EXPECT_EQ(Run(), PassOutcome::kAborted);
  EXPECT_EQ(TextOutput(), Lines(0, 300, 100));
  EXPECT_EQ(window.reports, std::vector<std::string>{"Process aborted!. 0 KB text and 0 kb saved"});

  // The next pass starts with the aborted flag cleared.
  window = RecordingWindow{};
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), Lines(0, 2000, 100));
  EXPECT_EQ(window.reports, std::vector<std::string>{"Process completed. 0 KB text and 0 kb .doc saved "});
}

TEST_F(WholeDiskPassTest, ReportNamesTheFolderOnceAKilobyteIsSaved) {
  MakeDisk(200);
  for (std::uint64_t s = 0; s < 100; ++s) PutLine(s);  // 1,300 bytes of text
  const std::string document = "A\rB\rC";
  std::copy(document.begin(), document.end(), disk->Sector(150));
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), Lines(0, 100));
  EXPECT_EQ(DocumentOutput(), "ABC\rC");
  // 1300 bytes reports as 1 KB, and only then is the destination folder named.
  EXPECT_EQ(window.reports,
            std::vector<std::string>{"Process completed. 1 KB text and 0 kb .doc saved in the path " + dest.Folder()});
}

TEST_F(WholeDiskPassTest, DestinationThatCannotBeOpenedEndsThePassWithoutReport) {
  MakeDisk(300);
  PutLine(150);
  SelectDisk();
  PassContext context = Context();
  // A folder that does not exist; the message carries the system error text.
  context.destinationFolder = dest.File("missing") + "/";
  EXPECT_EQ(RunWholeDiskPass(context), PassOutcome::kOutputFailed);
  ASSERT_FALSE(window.messages.empty());
  EXPECT_EQ(window.messages.back().caption, "Tekvora OrlamoRecovery");
  EXPECT_EQ(window.messages.back().text,
            "The destination folder " + dest.File("missing") + "/ cannot be used: No such file or directory.");
  EXPECT_TRUE(window.reports.empty());
}

TEST_F(WholeDiskPassTest, FullDestinationEndsThePassWithTheRealTotals) {
  MakeDisk(1000);
  for (std::uint64_t s = 0; s < 1000; ++s) PutLine(s);  // 13,000 bytes of text
  SelectDisk();
  FakeFolder files(dest.Folder());
  // The text file takes only 2100 of the 13,000 bytes the disk holds.
  files.At(kTextFileName).capacity = 2100;
  PassContext context = Context();
  WriteInto(context, files);
  EXPECT_EQ(RunWholeDiskPass(context), PassOutcome::kOutputFailed);
  EXPECT_EQ(files.At(kTextFileName).bytes, Lines(0, 1000).substr(0, 2100));
  // The totals count what was written, not what was classified.
  EXPECT_EQ(state.textBytes, 2100);
  // The blocks after the failure are not read: one message, no more statuses.
  EXPECT_EQ(window.events, (std::vector<std::string>{"message:Tekvora OrlamoRecovery",
                                                     "message:Tekvora OrlamoRecovery2", "report"}));
  EXPECT_EQ(window.statuses.size(), 1u);
  // 2100 bytes reports as 2 KB.
  EXPECT_EQ(window.reports,
            std::vector<std::string>{"Process aborted!. 2 KB text and 0 kb .doc saved in the path " + dest.Folder()});
  EXPECT_FALSE(state.running);
}

// All of a short pass is gathered within one second: the failure shows at
// the last write, and the report still gives only what went in.
TEST_F(WholeDiskPassTest, FullDestinationAtTheLastWriteIsReportedToo) {
  MakeDisk(1000);
  for (std::uint64_t s = 0; s < 1000; ++s) PutLine(s);
  SelectDisk();
  FakeFolder files(dest.Folder());
  files.At(kTextFileName).capacity = 5000;
  PassContext context = Context();
  WriteInto(context, files);
  // A clock that never moves keeps every write gathered until the end, so the single append is
  // where the capacity runs out.
  context.writeClock = [] { return 0; };
  EXPECT_EQ(RunWholeDiskPass(context), PassOutcome::kOutputFailed);
  EXPECT_EQ(files.At(kTextFileName).appends, 1);
  EXPECT_EQ(files.At(kTextFileName).bytes, Lines(0, 1000).substr(0, 5000));
  // 5000 / 1024 truncates to 4 KB.
  EXPECT_EQ(window.reports,
            std::vector<std::string>{"Process aborted!. 4 KB text and 0 kb .doc saved in the path " + dest.Folder()});
}

TEST_F(WholeDiskPassTest, BusyDestinationStartsNothing) {
  MakeDisk(300);
  PutLine(10);
  SelectDisk();
  FakeFolder files(dest.Folder());
  files.At(kTextFileName).bytes = "an earlier pass's text";
  // The earlier text must survive a busy document file, so the busy check comes before the text
  // file is changed.
  files.At(kDocumentFileName).busy = true;
  PassContext context = Context();
  WriteInto(context, files);
  EXPECT_EQ(RunWholeDiskPass(context), PassOutcome::kDestinationBusy);
  EXPECT_EQ(files.At(kTextFileName).bytes, "an earlier pass's text");
  EXPECT_TRUE(window.statuses.empty());
  EXPECT_TRUE(window.reports.empty());
  EXPECT_FALSE(state.running);
}

// The destination on the disk being read, under each policy and answer.
struct SameDiskCase {
  const char *name;
  SameDiskPolicy policy;
  bool onSameDisk;
  MessageAnswer sameDiskAnswer;  // the start question is answered Yes
  PassOutcome outcome;
  std::vector<std::string> messages;  // texts shown before the pass reads
};

TEST_F(WholeDiskPassTest, DestinationOnTheDiskBeingRead) {
  const std::string question = "The destination folder is on the disk being read: writing there can overwrite the "
                               "deleted documents you want back. Write there anyway?";
  const std::string refusal = "The destination folder is on the disk being read: writing there can overwrite the "
                              "deleted documents you want back. Choose a folder on another disk.";
  const std::string start = "Start recovery?";
  // Only kAsk shows the question and uses the second answer. kRefuse shows the refusal whatever
  // the answer, and kAllow or a folder on another disk shows only the start question.
  const SameDiskCase cases[] = {
      {"asked, yes", SameDiskPolicy::kAsk, true, MessageAnswer::kYes, PassOutcome::kCompleted, {start, question}},
      {"asked, no", SameDiskPolicy::kAsk, true, MessageAnswer::kNo, PassOutcome::kSameDisk, {start, question}},
      {"refused", SameDiskPolicy::kRefuse, true, MessageAnswer::kYes, PassOutcome::kSameDisk, {start, refusal}},
      {"allowed", SameDiskPolicy::kAllow, true, MessageAnswer::kYes, PassOutcome::kCompleted, {start}},
      {"another disk", SameDiskPolicy::kAsk, false, MessageAnswer::kYes, PassOutcome::kCompleted, {start}},
  };
  for (const SameDiskCase &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    RecordingWindow w;
    PassState s;
    MakeDisk(300);
    PutLine(10);
    w.selected = *SafeModeDriveTree(*drives).FindByText("Hard disk 0x80");
    // The first answer is for the start question, the second for the same-disk question if it is
    // shown.
    w.answers = {MessageAnswer::kYes, c.sameDiskAnswer};
    std::vector<std::pair<std::string, std::string>> probed;
    // Each case gets its own folder, window and state, with a clock fixed at 0.
    PassContext context{w, s, *drives, folder.Folder(), [] { return 0; }};
    context.sameDisk = c.policy;
    // Records each probe as (folder, device) and returns the case's onSameDisk.
    context.onSameDisk = [&](const std::string &f, const std::string &device) {
      probed.emplace_back(f, device);
      return c.onSameDisk;
    };
    EXPECT_EQ(RunWholeDiskPass(context), c.outcome);
    std::vector<std::string> texts;
    for (const auto &m : w.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, c.messages);
    // Only a completed pass leaves a text file, holding the line at sector 10.
    const bool wrote = c.outcome == PassOutcome::kCompleted;
    EXPECT_EQ(std::filesystem::exists(folder.File(kTextFileName)), wrote);
    EXPECT_EQ(ReadFileBytes(folder.File(kTextFileName)), wrote ? LineText(10) : "");
    // Under kAsk and kRefuse the folder is probed exactly once, against the disk's path; under
    // kAllow the probing is not checked.
    if (c.policy != SameDiskPolicy::kAllow) {
      EXPECT_EQ(probed, (std::vector<std::pair<std::string, std::string>>{{folder.Folder(), disk->Path()}}));
    }
  }
}

TEST_F(WholeDiskPassTest, SafeModeListSaysWhyItEndsAtADiskThatMayNotBeOpened) {
  MakeDisk(100);
  // Two drive paths: fake0 opens through the fixture's opener, and /dev/sdb fails with EACCES.
  PhysicalDrives machine({"fake0", "/dev/sdb"}, [this](const std::string &path) -> OpenResult {
    if (path == "fake0") return (*opener)(path);
    return {nullptr, EACCES};
  });
  window.language = 4;
  BuildSafeModeDriveList(machine, window);
  ASSERT_TRUE(window.tree.has_value());
  // Only the root and fake0's item are listed, and one message in language 4 names the failing
  // path and its error.
  EXPECT_EQ(window.tree->Items().size(), 2u);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].caption, "Tekvora OrlamoRecovery");
  EXPECT_EQ(window.messages[0].text, "/dev/sdb non può essere aperto: Permission denied. Avviate il programma come "
                                     "root (per esempio con sudo), o dategli immagini di disco.");
}

}  // namespace
}  // namespace orlamo::testing
