#include "dravik/recovery/whole_disk_pass.h"

#include <gtest/gtest.h>

#include "common/message_table.h"
#include "common/message_tables.h"
#include "dravik/recovery/safe_mode_drive_list.h"
#include "dravik/recovery/tests/pass_fixture.h"

namespace orlamo::testing {
namespace {

struct DriveTextCase {
  const char *text;
  std::optional<std::uint16_t> drive;
};

TEST(DriveNumberFromItemText, TakesTheCharacterAfterTheFirstEight) {
  const DriveTextCase cases[] = {
      {"Hard disk 0x80", 0x80}, {"Hard disk 0x81", 0x81}, {"Hard disk 0x89", 0x89},
      {"Disk 18x", 'x' + 0x50}, {"no such digit", std::nullopt}, {"ends in 8", std::nullopt},
  };
  for (const DriveTextCase &c : cases) EXPECT_EQ(DriveNumberFromItemText(c.text), c.drive) << c.text;
}

class WholeDiskPassTest : public PassFixture {
 protected:
  // Builds the safe-mode tree over the fake disk and selects its disk item.
  void SelectDisk() {
    const DriveTree tree = SafeModeDriveTree(*drives);
    window.selected = *tree.FindByText("Hard disk 0x80");
  }
  PassOutcome Run() {
    PassContext context = Context();
    return RunWholeDiskPass(context);
  }
  std::vector<std::string> CurrentSectorLines() const {
    std::vector<std::string> lines;
    for (const auto &status : window.statuses) lines.push_back(status.at(0));
    return lines;
  }
  static std::vector<std::string> ExpectedSectorLines(int blocks) {
    std::vector<std::string> lines;
    for (int b = 1; b <= blocks; ++b) lines.push_back("Current sector " + std::to_string(b * 100));
    return lines;
  }
};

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
  const std::optional<TreeItem> selections[] = {
      std::nullopt,
      tree.Items()[0],                                              // the root carries no record
      TreeItem{"", 0, kImagePartition, tree.Items()[1].descriptor},  // no text
      TreeItem{"Hard disk 0x83", 0, kImagePartition, unopened},      // a drive that is not open
  };
  for (const auto &selection : selections) {
    window = RecordingWindow{};
    window.language = kSpanish;
    window.selected = selection;
    EXPECT_EQ(Run(), PassOutcome::kNothingSelected);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].caption, "Tekvora OrlamoRecovery");
    EXPECT_EQ(window.messages[0].text, "¡Seleccione un disco o una partición!");
    EXPECT_EQ(window.events, (std::vector<std::string>{"message:Tekvora OrlamoRecovery", "drive page"}));
    EXPECT_FALSE(state.running);
    EXPECT_FALSE(state.stopRequested);
    EXPECT_FALSE(OutputsExist());
  }
}

TEST_F(WholeDiskPassTest, AnsweringNoReadsNothing) {
  MakeDisk(300);
  SelectDisk();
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

TEST_F(WholeDiskPassTest, ReadsTheWholeDiskAndEndsPastItsEnd) {
  MakeDisk(1050);
  for (std::uint64_t s : {0, 7, 550, 999, 1049}) PutLine(s);
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  // The half block at the end fails like the blocks past it and is not classified.
  EXPECT_EQ(TextOutput(), LineText(0) + LineText(7) + LineText(550) + LineText(999));
  EXPECT_EQ(DocumentOutput(), "");
  EXPECT_EQ(CurrentSectorLines(), ExpectedSectorLines(10));
  EXPECT_EQ(window.statuses.back(),
            (std::vector<std::string>{"Current sector 1000", "txt recovered: 0 KB", "word recovered: 0 KB",
                                      "Time elapsed:  0: 0:10"}));
  EXPECT_EQ(window.reports, std::vector<std::string>{"Process completed. 0 KB text and 0 kb .doc saved "});
  EXPECT_EQ(state.textBytes, 4 * 13);
  EXPECT_FALSE(state.running);
  EXPECT_TRUE(state.stopRequested);
  EXPECT_EQ(window.progress, (std::vector<std::pair<int, bool>>{{0, false}}));
}

TEST_F(WholeDiskPassTest, FailureCountStartsAgainAfterEveryGoodBlock) {
  // Blocks: fail, fail, good, fail, good, fail x5, good, then the disk ends.
  MakeDisk(1200);
  for (std::uint64_t b = 0; b < 12; ++b) PutLine(b * 100 + 50);
  for (std::uint64_t b : {0, 1, 3, 5, 6, 7, 8, 9}) disk->MarkBad(b * 100 + 20);
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), LineText(250) + LineText(450) + LineText(1050) + LineText(1150));
  EXPECT_EQ(CurrentSectorLines(), ExpectedSectorLines(4));
}

TEST_F(WholeDiskPassTest, BadAreaInsideTheDiskDoesNotEndThePass) {
  MakeDisk(3000);
  for (std::uint64_t b = 0; b < 30; ++b) PutLine(b * 100 + 1);
  disk->MarkBadRange(500, 1000);  // blocks 5 to 14
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), Lines(1, 500, 100) + Lines(1501, 3000, 100));
  EXPECT_EQ(CurrentSectorLines(), ExpectedSectorLines(20));
}

TEST_F(WholeDiskPassTest, WithoutAKnownSizeSixFailedBlocksEndThePass) {
  MakeDisk(3000);
  disk->HideSize();
  for (std::uint64_t b = 0; b < 30; ++b) PutLine(b * 100 + 1);
  disk->MarkBadRange(500, 600);  // blocks 5 to 10
  SelectDisk();
  EXPECT_EQ(Run(), PassOutcome::kCompleted);
  EXPECT_EQ(TextOutput(), Lines(1, 500, 100));
  EXPECT_EQ(CurrentSectorLines(), ExpectedSectorLines(5));
}

TEST_F(WholeDiskPassTest, StopEndsThePassBeforeTheNextBlock) {
  MakeDisk(2000);
  for (std::uint64_t b = 0; b < 20; ++b) PutLine(b * 100);
  SelectDisk();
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
  EXPECT_EQ(window.reports,
            std::vector<std::string>{"Process completed. 1 KB text and 0 kb .doc saved in the path " + dest.Folder()});
}

TEST_F(WholeDiskPassTest, TextFileThatCannotBeOpenedEndsThePassWithoutReport) {
  MakeDisk(300);
  PutLine(150);
  SelectDisk();
  PassContext context = Context();
  context.destinationFolder = dest.File("missing") + "/";
  EXPECT_EQ(RunWholeDiskPass(context), PassOutcome::kOutputFailed);
  ASSERT_FALSE(window.messages.empty());
  EXPECT_EQ(window.messages.back().caption, "Tekvora OrlamoRecovery1");
  EXPECT_EQ(window.messages.back().text,
            "Error writing file. Quit any application that might use the file!");
  EXPECT_TRUE(window.reports.empty());
}

}  // namespace
}  // namespace orlamo::testing
