/*
 * Tests the range pass in three layers. ParseRangeText turns a typed number into a value under a
 * limit. PlanRange checks the typed start and end against the selected item and yields a start and
 * a count. RunRangePass, run through PassFixture on a fake disk, reads that range in blocks of 100
 * sectors plus 120 more and writes the text it finds. The pass tests check the output file, status
 * lines, progress pairs, event order and closing report that the recording window kept.
 */
#include "dravik/recovery/range_pass.h"

#include <gtest/gtest.h>

#include "common/message_table.h"
#include "dravik/recovery/range_text.h"
#include "dravik/recovery/tests/pass_fixture.h"
#include "tests/support/fake_folder.h"

namespace orlamo::testing {
namespace {

struct ParseCase {
  const char *text;
  std::optional<std::uint32_t> value;
};

// A text starting with a zero reads as zero whatever follows, so 0123 and even 0abc give 0, and so
// does an empty text. Any other non-digit, a sign, a leading space, or a value from 4294967296 up
// is rejected.
TEST(ParseRangeText, LeadingZeroDigitsAndRejections) {
  const ParseCase cases[] = {
      {"", 0u},          {"0", 0u},           {"0123", 0u},       {"0abc", 0u},        {"63", 63u},
      {"4294967295", 4294967295u},            {"4294967296", std::nullopt},          {"12a4", std::nullopt},
      {"-5", std::nullopt},                   {" 5", std::nullopt},                  {"99999999999999999999", std::nullopt},
  };
  for (const ParseCase &c : cases) EXPECT_EQ(ParseRangeText(c.text), c.value) << '"' << c.text << '"';
}

// 64-bit values are taken up to the limit given, never wrapped.
TEST(ParseRangeText, SixtyFourBitLimit) {
  struct WideCase {
    const char *text;
    std::uint64_t largest;
    std::optional<std::uint64_t> value;
  };
  // The second argument is the largest value accepted: 1000 fails against 999, and one past
  // UINT64_MAX is refused rather than wrapped to zero.
  const WideCase cases[] = {
      {"4294967296", UINT64_MAX, 4294967296u},
      {"4294967296", UINT32_MAX, std::nullopt},
      {"18446744073709551615", UINT64_MAX, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, std::nullopt},
      {"18446744073709551620", UINT64_MAX, std::nullopt},
      {"99999999999999999999", UINT64_MAX, std::nullopt},
      {"0123", UINT64_MAX, 0u},
      {"12a4", UINT64_MAX, std::nullopt},
      {"1000", 999, std::nullopt},
      {"999", 999, 999u},
  };
  for (const WideCase &c : cases) EXPECT_EQ(ParseRangeText(c.text, c.largest), c.value) << '"' << c.text << '"';
}

struct PlanCase {
  const char *name;
  DriveDescriptor item;
  const char *start;
  const char *end;
  std::optional<std::uint64_t> planStart;  // nothing: range error
  std::uint64_t count;
};

// From the item's first sector the end text is the count: 63 and 20000 give 20000. From a start
// inside the item the count is end minus start: 1063 and 20000 give 18937, and equal start and end
// give an empty plan. 0123 parses as 0, which the disk accepts but the partition at 63 refuses as
// below its first sector.
TEST(PlanRange, ChecksTheTypedRangeAgainstTheItem) {
  const DriveDescriptor disk = PartitionItem(0, 78165360);
  const DriveDescriptor part = PartitionItem(63, 20000);
  // farPart starts at 2^32 + 2048 and gptDisk holds 2^32 + 16384 sectors; the 4294967176 in the
  // cases below is 2^32 minus 120.
  const DriveDescriptor farPart = PartitionItem(4294969344u, 8192, PartitionTable::kGpt);
  const DriveDescriptor gptDisk = PartitionItem(0, 4294983680u, PartitionTable::kGpt);
  const DriveDescriptor mbrDisk = PartitionItem(0, UINT32_MAX);
  const PlanCase cases[] = {
      {"defaults of a partition", part, "63", "20000", 63u, 20000},
      {"defaults of a disk", disk, "0", "78165360", 0u, 78165360},
      {"leading zero on a disk", disk, "0123", "500", 0u, 500},
      {"leading zero below a partition", part, "0123", "500", std::nullopt, 0},
      {"start inside the partition", part, "1063", "20000", 1063u, 20000 - 1063},
      {"end zero", part, "63", "0", std::nullopt, 0},
      {"end empty", part, "63", "", std::nullopt, 0},
      {"letter in end", part, "63", "12a4", std::nullopt, 0},
      {"letter in start", part, "6x3", "100", std::nullopt, 0},
      {"start below first sector", part, "62", "100", std::nullopt, 0},
      {"end above size", part, "63", "20001", std::nullopt, 0},
      {"end below a start inside", part, "5000", "4000", std::nullopt, 0},
      {"empty range inside", part, "5000", "5000", 5000u, 0},
      // GPT items take 64-bit texts; MBR items keep their 32-bit check.
      {"defaults of a GPT partition past 2^32", farPart, "4294969344", "8192", 4294969344u, 8192},
      {"below a GPT partition past 2^32", farPart, "4294969343", "8192", std::nullopt, 0},
      {"start past 2^64 on a GPT partition", farPart, "18446744073709551616", "8192", std::nullopt, 0},
      {"end above a GPT partition", farPart, "4294969344", "8193", std::nullopt, 0},
      {"end past 2^32 on an MBR disk", mbrDisk, "0", "4294967296", std::nullopt, 0},
      // Blocks are read at 64-bit positions: a GPT range may reach past
      // 2^32 sectors from the item's start.
      {"GPT range ending at the last block within 2^32", gptDisk, "0", "4294967176", 0u, 4294967176u},
      {"GPT range past 2^32 sectors from its start", gptDisk, "0", "4294983680", 0u, 4294983680u},
      {"MBR disk up to its last sector", mbrDisk, "0", "4294967295", 0u, 4294967295u},
  };
  for (const PlanCase &c : cases) {
    const std::optional<RangePlan> plan = PlanRange(c.item, c.start, c.end);
    ASSERT_EQ(plan.has_value(), c.planStart.has_value()) << c.name;
    if (!plan) continue;
    EXPECT_EQ(plan->start, *c.planStart) << c.name;
    EXPECT_EQ(plan->count, c.count) << c.name;
  }
}

class RangePassTest : public PassFixture {
 protected:
  // Puts the item in the window as the selected partition along with the two texts, so
  // RunRangePass reads its range from the window.
  PassOutcome Run(const DriveDescriptor &item, std::string start, std::string end) {
    drives->OpenPhysicalDrive(0);
    window.selected = TreeItem{"FAT32 Disk 1 on Hard Disk 1", 1, kImagePartition, item};
    window.rangeStart = std::move(start);
    window.rangeEnd = std::move(end);
    PassContext context = Context();
    return RunRangePass(context);
  }
  std::vector<std::string> PercentLines() const {
    std::vector<std::string> lines;
    for (const auto &status : window.statuses) lines.push_back(status.at(0));
    return lines;
  }
};

TEST_F(RangePassTest, ReadsThePartitionAndAFewSectorsBeyond) {
  MakeDisk(5000);
  for (std::uint64_t s = 900; s < 3400; s += 10) PutLine(s);
  EXPECT_EQ(Run(PartitionItem(1000, 2000), "1000", "2000"), PassOutcome::kCompleted);
  // 2,000 sectors and 120 more: 22 blocks, sectors 1000 to 3199.
  EXPECT_EQ(TextOutput(), Lines(1000, 3200, 10));
  ASSERT_EQ(window.statuses.size(), 22u);
  // The sector shown is the one reading has reached; the share counts the
  // range alone, never past a hundred.
  EXPECT_EQ(window.statuses[0].at(0), "Current sector 1100");
  // The first block is 100 of the 2000 sectors, which is 5.00%.
  EXPECT_EQ(window.statuses[0].at(4), "Read: 5.00% of 2000 sectors");
  // 3120 is 1000 + 2000 + 120, where range and overrun end, not 3200 where the last block ends.
  // The share likewise stops at 100.00% even though 2200 sectors were read.
  EXPECT_EQ(window.statuses.back().at(0), "Current sector 3120");
  EXPECT_EQ(window.statuses.back().at(1), "txt recovered: 2 KB");  // 220 lines of 13 bytes
  EXPECT_EQ(window.statuses.back().at(4), "Read: 100.00% of 2000 sectors");
  EXPECT_EQ(window.progress.at(window.progress.size() - 2), std::make_pair(100, true));
  EXPECT_EQ(window.progress.back(), std::make_pair(0, false));
  // A completed pass shows one message, then the report, then the drive page. It leaves
  // stopRequested set and running cleared.
  EXPECT_EQ(window.events, (std::vector<std::string>{"message:Tekvora OrlamoRecovery", "report", "drive page"}));
  EXPECT_EQ(window.reports, std::vector<std::string>{"Process completed. 2 KB text and 0 kb .doc saved in the path " +
                                                     dest.Folder()});
  EXPECT_TRUE(state.stopRequested);
  EXPECT_FALSE(state.running);
}

TEST_F(RangePassTest, GptPartitionPastTwoToThe32SectorsIsReadWhereItLies) {
  // kFirst is 2^32 + 1000, so a start cut to 32 bits would point at sector 1000; the first read
  // must land at kFirst itself.
  constexpr std::uint64_t kFirst = (std::uint64_t{1} << 32) + 1000;
  MakeDiskAt(kFirst - 500, 3000);
  for (std::uint64_t s = kFirst - 500; s < kFirst + 2500; s += 10) PutLine(s);
  EXPECT_EQ(Run(PartitionItem(kFirst, 2000, PartitionTable::kGpt), std::to_string(kFirst), "2000"),
            PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), Lines(kFirst, kFirst + 2200, 10));
  ASSERT_FALSE(disk->Reads().empty());
  EXPECT_EQ(disk->Reads().front().offset, kFirst * 512);
}

// The pass ends at the device's end, with the usual report: a half block
// there still gives its lines, and nothing past the device is asked for. A
// wrecked table can make a disk look far larger than the device.
TEST_F(RangePassTest, EndsAtTheDeviceEnd) {
  // blocks is the expected count of status lines, one per block read.
  struct EndCase {
    const char *name;
    std::uint64_t diskSectors;
    std::uint32_t itemSize;
    std::size_t blocks;
  };
  // 1050 sectors make ten full blocks and a half one, eleven in all. An item of 2,000,000 sectors
  // on a 3000-sector device still stops after 30 blocks.
  const EndCase cases[] = {
      {"range to a disk end inside a block", 1050, 1050, 11},
      {"item far larger than the device", 3000, 2000000, 30},
  };
  for (const EndCase &c : cases) {
    SCOPED_TRACE(c.name);
    MakeDisk(c.diskSectors);
    for (std::uint64_t s = 5; s < c.diskSectors; s += 10) PutLine(s);
    window = RecordingWindow{};
    EXPECT_EQ(Run(PartitionItem(0, c.itemSize), "0", std::to_string(c.itemSize)), PassOutcome::kCompleted);
    EXPECT_EQ(TextOutput(), Lines(5, c.diskSectors, 10));
    EXPECT_EQ(window.statuses.size(), c.blocks);
    for (const ReadCall &call : disk->Reads()) EXPECT_LE(call.offset + call.length, c.diskSectors * 512);
    EXPECT_EQ(window.events, (std::vector<std::string>{"message:Tekvora OrlamoRecovery", "report", "drive page"}));
  }
}

// A range that ends near sector 2^32 on a larger disk: the overrun reads the
// sectors after it, not the start of the disk.
TEST_F(RangePassTest, OverrunPastSectorTwoToTheThirtyTwoReadsOn) {
  // The fake disk stores sectors 4294967000 to 4294967999, across 2^32 = 4294967296.
  constexpr std::uint64_t kFirstStored = 4294967000;
  MakeDiskAt(kFirstStored, 1000);
  for (std::uint64_t s = 4294967100; s < 4294967600; s += 10) PutLine(s);
  EXPECT_EQ(Run(PartitionItem(0, 4294967295u), "4294967100", "4294967295"), PassOutcome::kCompleted);
  // 195 sectors and 120 more: blocks at ...100, ...200, ...300 and ...400.
  EXPECT_EQ(TextOutput(), Lines(4294967100, 4294967500, 10));
  // 4294967415 is the start plus 195 plus 120, not the fourth block's end at 4294967499.
  EXPECT_EQ(window.statuses.back().at(0), "Current sector 4294967415");
  // A position wrapped past 2^32 would fall far below the stored sectors.
  for (const ReadCall &call : disk->Reads()) EXPECT_GE(call.offset, kFirstStored * 512);
}

// A GPT partition longer than 2^32 sectors: blocks past 2^32 sectors from
// its first sector are read where they lie, not over its start again.
TEST_F(RangePassTest, GptRangePastTwoToThe32SectorsFromItsStartReadsOn) {
  constexpr std::uint64_t kFirst = 2048;
  // kStart lies 2^32 - 150 sectors past the item's first sector, so the second block of 100
  // already crosses 2^32 sectors from the item's start.
  constexpr std::uint64_t kStart = kFirst + (std::uint64_t{1} << 32) - 150;
  MakeDiskAt(kStart - 100, 1000);
  for (std::uint64_t s = kStart - 100; s < kStart + 900; s += 10) PutLine(s);
  const DriveDescriptor item = PartitionItem(kFirst, (std::uint64_t{1} << 32) + 5000, PartitionTable::kGpt);
  // As a start inside the item, an end of kStart + 300 gives a count of 300.
  EXPECT_EQ(Run(item, std::to_string(kStart), std::to_string(kStart + 300)), PassOutcome::kCompleted);
  // 300 sectors and 120 more: five blocks.
  EXPECT_EQ(TextOutput(), Lines(kStart, kStart + 500, 10));
  for (const ReadCall &call : disk->Reads()) EXPECT_GE(call.offset, kStart * 512);
}

TEST_F(RangePassTest, BadSectorsInsideTheRangeDoNotRepeatEarlierText) {
  MakeDisk(1000);
  for (std::uint64_t s = 0; s < 1000; s += 10) PutLine(s);
  disk->MarkBad(300);  // first sector of block 3: unreadable, filled with 0xE5
  disk->MarkBad(455);  // inside block 4: the rest of the block is lost
  // 0 to 700 gives 700 sectors plus 120, which is nine blocks up to sector 899.
  EXPECT_EQ(Run(PartitionItem(0, 1000), "0", "700"), PassOutcome::kCompleted);
  // Block 3 gives no lines. Block 4 ends at the line of sector 450, since its sectors from 455 on
  // are lost. Neither block shows text from the block read before it.
  EXPECT_EQ(TextOutput(), Lines(0, 300, 10) + Lines(400, 460, 10) + Lines(500, 820, 10) +
                              // block 8 ends the 820 sectors asked for with 120 more
                              Lines(820, 900, 10));
}

TEST_F(RangePassTest, EmptyRangeShowsAHundredPercent) {
  MakeDisk(3000);
  EXPECT_EQ(Run(PartitionItem(1000, 2000), "1500", "1500"), PassOutcome::kCompleted);
  // A zero count still reads the 120-sector overrun, two blocks, and its share shows as full.
  ASSERT_EQ(window.statuses.size(), 2u);
  EXPECT_EQ(window.statuses[1].at(4), "Read: 100.00% of 0 sectors");
}

TEST_F(RangePassTest, RangeErrorsReturnToTheDrivePageWithoutFiles) {
  MakeDisk(3000);
  window.language = kGerman;
  // The letter in the end text makes PlanRange refuse. The drive page comes back before the
  // message, here in German, no file is made and no sector is read.
  EXPECT_EQ(Run(PartitionItem(1000, 2000), "1000", "12a4"), PassOutcome::kRangeError);
  EXPECT_EQ(window.events, (std::vector<std::string>{"drive page", "message:Tekvora OrlamoRecovery"}));
  EXPECT_EQ(window.messages.at(0).text, "Störung in der Scan-Strecke!");
  EXPECT_FALSE(OutputsExist());
  EXPECT_TRUE(disk->Reads().empty());
  EXPECT_FALSE(state.running);
}

TEST_F(RangePassTest, StopGivesTheAbortedReport) {
  MakeDisk(3000);
  for (std::uint64_t s = 0; s < 3000; s += 10) PutLine(s);
  // Setting both flags after the tenth status stops the pass there. Sectors 0 to 999 are written,
  // 100 lines of 13 bytes or 1300 bytes, reported as 1 KB in the aborted form with its path.
  window.onStatus = [this](int count) {
    if (count == 10) {
      state.aborted = true;
      state.stopRequested = true;
    }
  };
  EXPECT_EQ(Run(PartitionItem(0, 3000), "0", "3000"), PassOutcome::kAborted);
  EXPECT_EQ(TextOutput(), Lines(0, 1000, 10));
  EXPECT_EQ(window.reports, std::vector<std::string>{"Process aborted!. 1 KB text and 0 kb .doc saved in the path " +
                                                     dest.Folder()});
}

TEST_F(RangePassTest, FailedWriteEndsThePassAndGoesBackToTheDrivePage) {
  MakeDisk(2000);
  for (std::uint64_t s = 0; s < 2000; ++s) PutLine(s);
  FakeFolder files(dest.Folder());
  files.At(kTextFileName).failWith = EIO;
  drives->OpenPhysicalDrive(0);
  window.selected = TreeItem{"FAT32 Disk 1 on Hard Disk 1", 1, kImagePartition, PartitionItem(0, 2000)};
  window.rangeStart = "0";
  window.rangeEnd = "2000";
  PassContext context = Context();
  WriteInto(context, files);
  EXPECT_EQ(RunRangePass(context), PassOutcome::kOutputFailed);
  EXPECT_EQ(window.events, (std::vector<std::string>{"message:Tekvora OrlamoRecovery",
                                                     "message:Tekvora OrlamoRecovery2", "report", "drive page"}));
  // The write fails before any block's status is shown. A second message comes before the report,
  // which takes the short aborted form with both totals at 0 KB.
  EXPECT_TRUE(window.statuses.empty());
  EXPECT_EQ(window.reports, std::vector<std::string>{"Process aborted!. 0 KB text and 0 kb saved"});
  EXPECT_EQ(window.progress.back(), std::make_pair(0, false));
}

}  // namespace
}  // namespace orlamo::testing
