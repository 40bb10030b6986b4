#include "dravik/recovery/thorough/thorough_pass.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dravik/recovery/safe_mode_drive_list.h"
#include "dravik/recovery/tests/pass_fixture.h"
#include "dravik/recovery/thorough/run_writer.h"
#include "platform/held_folder.h"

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

// An index row with the bytes it points at in its file.
struct RowText {
  std::string row;
  std::string text;
  bool operator==(const RowText &) const = default;
};

class ThoroughPassTest : public PassFixture {
 protected:
  void PutDocument(std::uint64_t first, std::uint64_t sectors) {
    const std::string text = Document(first, sectors);
    std::copy(text.begin(), text.end(), disk->Sector(first));
  }
  void SelectDisk() { window.selected = *SafeModeDriveTree(*drives).FindByText("Hard disk 0x80"); }
  PassOutcome RunDisk() {
    SelectDisk();
    PassContext context = Context();
    return RunThoroughDiskPass(context);
  }
  // A fresh window and a small disk with one document, selected for the
  // range pass or the whole-disk pass.
  void SmallDiskFor(bool range) {
    window = RecordingWindow{};
    MakeDisk(300);
    PutDocument(10, 20);
    if (range) {
      SelectRange(0, 300);
    } else {
      SelectDisk();
    }
  }
  // Selects sectors [first, first + count) of a partition item for the range pass.
  void SelectRange(std::uint64_t first, std::uint64_t count) {
    drives->OpenPhysicalDrive(0);
    window.selected = TreeItem{"FAT32 Disk 1 on Hard Disk 1", 1, kImagePartition, PartitionItem(first, count)};
    window.rangeStart = std::to_string(first);
    window.rangeEnd = std::to_string(count);
  }
  // Every row of the index with the slice of its file that file_offset and
  // bytes_out name.
  std::vector<RowText> RowTexts() const {
    std::vector<RowText> rows;
    for (const std::string &line : IndexLines()) {
      std::vector<std::string> cells;
      std::istringstream fields(line);
      for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
      if (cells.size() != 11) {
        ADD_FAILURE() << "not an index row: " << line;
        continue;
      }
      const std::string file = ReadFileBytes(dest.File(cells[7]));
      const std::size_t at = std::stoull(cells[8]), size = std::stoull(cells[5]);
      EXPECT_LE(at + size, file.size()) << line;
      rows.push_back({line, file.substr(std::min(at, file.size()), size)});
    }
    return rows;
  }
  // The index's lines after its header.
  std::vector<std::string> IndexLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(dest.File(thorough::kIndexFileName)));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
  std::vector<IndexedRun> Index() const {
    std::vector<IndexedRun> runs;
    for (const std::string &line : IndexLines()) {
      std::istringstream cells(line);
      IndexedRun run{};
      cells >> run.offset >> run.end;
      runs.push_back(run);
    }
    return runs;
  }
  std::vector<std::string> CurrentSectorLines() const {
    std::vector<std::string> lines;
    for (const auto &status : window.statuses) lines.push_back(status.at(0));
    return lines;
  }
};

// Documents in good blocks come back whole; a bad sector inside one cuts
// it in two: the block's other sectors are read one by one, so the hole is
// that sector alone. The half block at the disk's end is read.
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
  EXPECT_EQ(runs[2].offset, 351u * 512);
  EXPECT_EQ(ReadFileBytes(dest.File(thorough::RunFileName(351 * 512, thorough::RunEncoding::kAscii))),
            Document(300, 150).substr(51 * 512));
  EXPECT_EQ(runs[3].offset, 1010u * 512);
  EXPECT_EQ(runs[3].end, 1040u * 512);
  EXPECT_EQ(ReadFileBytes(dest.File(thorough::RunFileName(1010 * 512, thorough::RunEncoding::kAscii))),
            Document(1010, 30));
  // The sector reading reached, failed blocks included: the disk's end.
  EXPECT_EQ(CurrentSectorLines().back(), "Current sector 1050");
  // The status counts runs as they are written, behind the reading while
  // they are scanned: never more than the index will hold, never fewer
  // than before.
  std::size_t before = 0;
  for (const auto &status : window.statuses) {
    const std::string prefix = "Text runs saved: ";
    ASSERT_EQ(status.at(1).rfind(prefix, 0), 0u) << status.at(1);
    const std::size_t saved = std::stoul(status.at(1).substr(prefix.size()));
    EXPECT_GE(saved, before);
    EXPECT_LE(saved, runs.size());
    before = saved;
  }
  ASSERT_EQ(window.reports.size(), 1u);
  // 200 sectors of documents less the bad one and the torn line before it.
  EXPECT_EQ(window.reports[0], "Thorough pass completed. 4 text runs, 99 KB, saved in " + dest.Folder() +
                                   " (list with places on the disk: index.tsv)\n"
                                   "Sectors that could not be read: 1 (0 KB, 0.10% of those read).");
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
    // A pass into a used folder adds to its index: each case starts afresh.
    std::filesystem::remove_all(dest.File(thorough::kTextFolderName));
    std::filesystem::remove(dest.File(thorough::kIndexFileName));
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

// The destination on the disk being read, for both thorough passes, under
// each policy and answer: the same questions and refusals as the classic
// passes, and no file is made unless the pass may write.
TEST_F(ThoroughPassTest, DestinationOnTheDiskBeingRead) {
  const std::string question = "The destination folder is on the disk being read: writing there can overwrite the "
                               "deleted documents you want back. Write there anyway?";
  const std::string refusal = "The destination folder is on the disk being read: writing there can overwrite the "
                              "deleted documents you want back. Choose a folder on another disk.";
  const std::string start = "Start recovery?";
  struct Case {
    const char *name;
    bool range;
    SameDiskPolicy policy;
    bool onSameDisk;
    MessageAnswer sameDiskAnswer;
    PassOutcome outcome;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"disk, asked, yes", false, SameDiskPolicy::kAsk, true, MessageAnswer::kYes, PassOutcome::kCompleted,
       {start, question}},
      {"disk, asked, no", false, SameDiskPolicy::kAsk, true, MessageAnswer::kNo, PassOutcome::kSameDisk,
       {start, question}},
      {"disk, refused", false, SameDiskPolicy::kRefuse, true, MessageAnswer::kYes, PassOutcome::kSameDisk,
       {start, refusal}},
      {"disk, allowed", false, SameDiskPolicy::kAllow, true, MessageAnswer::kYes, PassOutcome::kCompleted, {start}},
      {"disk, another disk", false, SameDiskPolicy::kRefuse, false, MessageAnswer::kYes, PassOutcome::kCompleted,
       {start}},
      {"range, asked, no", true, SameDiskPolicy::kAsk, true, MessageAnswer::kNo, PassOutcome::kSameDisk,
       {start, question}},
      {"range, refused", true, SameDiskPolicy::kRefuse, true, MessageAnswer::kYes, PassOutcome::kSameDisk,
       {start, refusal}},
      {"range, another disk", true, SameDiskPolicy::kRefuse, false, MessageAnswer::kYes, PassOutcome::kCompleted,
       {start}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    SmallDiskFor(c.range);
    window.answers = {MessageAnswer::kYes, c.sameDiskAnswer};
    std::vector<std::pair<std::string, std::string>> probed;
    PassContext context = Context();
    context.destinationFolder = folder.Folder();
    context.sameDisk = c.policy;
    context.onSameDisk = [&](const std::string &f, const std::string &device) {
      probed.emplace_back(f, device);
      return c.onSameDisk;
    };
    EXPECT_EQ(c.range ? RunThoroughRangePass(context) : RunThoroughDiskPass(context), c.outcome);
    std::vector<std::string> texts;
    for (const auto &m : window.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, c.messages);
    const bool wrote = c.outcome == PassOutcome::kCompleted;
    EXPECT_EQ(std::filesystem::is_empty(folder.Path()), !wrote);
    EXPECT_EQ(window.reports.size(), wrote ? 1u : 0u);
    EXPECT_FALSE(state.running);
    if (c.range) {
      EXPECT_EQ(window.events.back(), "drive page");
    }
    if (c.policy != SameDiskPolicy::kAllow) {
      EXPECT_EQ(probed, (std::vector<std::pair<std::string, std::string>>{{folder.Folder(), disk->Path()}}));
    }
  }
}

// While one pass holds the folder, a second one (whole disk or range)
// changes nothing there and says why; a folder whose index.tsv is some
// other file is left alone too.
TEST_F(ThoroughPassTest, FolderHeldOrNotItsOwnIsLeftAlone) {
  const std::string foreign = "name\tphone\nMrs Halloway\t555 0199\n";
  const std::string busy = "Another recovery is writing into this folder. Wait until it ends or choose another folder.";
  struct Case {
    const char *name;
    bool range;
    bool held;  // else index.tsv holds `foreign`
    PassOutcome outcome;
    std::string message;
  };
  const Case cases[] = {
      {"disk, held", false, true, PassOutcome::kDestinationBusy, busy},
      {"range, held", true, true, PassOutcome::kDestinationBusy, busy},
      {"disk, foreign index", false, false, PassOutcome::kForeignIndex,
       "index.tsv is not the index of a thorough pass. It is left as it is; choose another folder."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    SmallDiskFor(c.range);
    const std::string index = folder.File(thorough::kIndexFileName);
    if (!c.held) {
      std::ofstream(index) << foreign;
      std::filesystem::permissions(index, std::filesystem::perms(0644));
    }
    // The other pass: the same open and lock as a pass's own.
    std::unique_ptr<WritableFolder> otherFolder = HeldFolder::Open(folder.Path()).folder;
    FileOpening other = c.held ? otherFolder->OpenFile(thorough::kIndexFileName, FileLock::kExclusive) : FileOpening{};
    PassContext context = Context();
    context.destinationFolder = folder.Folder();
    EXPECT_EQ(c.range ? RunThoroughRangePass(context) : RunThoroughDiskPass(context), c.outcome);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_NE(window.messages.back().text.find(c.message), std::string::npos) << window.messages.back().text;
    EXPECT_EQ(ReadFileBytes(index), c.held ? "" : foreign);
    if (!c.held) {
      EXPECT_EQ(std::filesystem::status(index).permissions(), std::filesystem::perms(0644));
      EXPECT_FALSE(std::filesystem::exists(folder.File(thorough::kTextFolderName)));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File(thorough::kSmallRunsName)));
    EXPECT_TRUE(window.statuses.empty());
    EXPECT_TRUE(window.reports.empty());
    EXPECT_FALSE(state.running);
    if (c.range) {
      EXPECT_EQ(window.events.back(), "drive page");
    }
  }
}

// A second pass into the same folder, over another image of the disk in
// which one document changed and one was added: what the first pass wrote
// stays byte for byte where its rows say, the index gains the second
// pass's rows under its one header, and every row's file_offset and
// bytes_out name exactly its run's text, also in the run file and in
// small-runs.txt that both passes wrote into.
TEST_F(ThoroughPassTest, SecondPassIntoTheSameFolderKeepsTheFirst) {
  MakeDisk(2000);
  PutDocument(10, 20);
  const std::string note = "A short note: ring the surveyor on Monday.\r\n";
  std::copy(note.begin(), note.end(), disk->Sector(200));
  // Its head is ASCII; a Windows-1252 letter past its first 4096
  // characters renames its file, but never over an earlier pass's file.
  const auto putLate = [this](std::uint64_t label) {
    std::string late = Document(label, 16);
    late.resize(late.size() - 40);
    late += "Le caf\xE9 ferme \xE0 midi, dit-il.\r\n";
    std::copy(late.begin(), late.end(), disk->Sector(500));
  };
  putLate(500);
  ASSERT_EQ(RunDisk(), PassOutcome::kCompleted);
  const std::vector<RowText> first = RowTexts();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first[2].row.find("-cp1252.txt"), std::string::npos) << first[2].row;

  putLate(501);
  PutDocument(1500, 10);
  window = RecordingWindow{};
  ASSERT_EQ(RunDisk(), PassOutcome::kCompleted);
  const std::vector<RowText> both = RowTexts();
  ASSERT_EQ(both.size(), 7u);
  EXPECT_EQ(std::vector<RowText>(both.begin(), both.begin() + 3), first);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The same place found again, in a later place of its file or another.
    const std::string row = both[3 + i].row;
    EXPECT_EQ(row.substr(0, row.find('\t')), first[i].row.substr(0, first[i].row.find('\t')));
  }
  EXPECT_EQ(both[3].text, Document(10, 20));
  EXPECT_EQ(both[4].text, note);
  EXPECT_EQ(both[5].text.substr(0, 20), "Survey 501 line 0: t");
  EXPECT_EQ(both[6].text, Document(1500, 10));
  const std::string index = ReadFileBytes(dest.File(thorough::kIndexFileName));
  EXPECT_EQ(index.find(thorough::kIndexHeader, 1), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dest.File(thorough::kSmallRunsName)), note + note);
  EXPECT_EQ(ReadFileBytes(dest.File(thorough::RunFileName(10 * 512, thorough::RunEncoding::kAscii))),
            Document(10, 20) + Document(10, 20));
  // The late run's second copy joins the first under the true name.
  EXPECT_EQ(ReadFileBytes(dest.File(thorough::RunFileName(500 * 512, thorough::RunEncoding::kCp1252))),
            first[2].text + both[5].text);
  EXPECT_FALSE(std::filesystem::exists(dest.File(thorough::RunFileName(500 * 512, thorough::RunEncoding::kAscii))));
}

// An index whose last line a full disk cut off: the next pass's rows start
// on a line of their own.
TEST_F(ThoroughPassTest, RowsAfterATornLineStartOnANewLine) {
  MakeDisk(300);
  PutDocument(10, 20);
  const std::string torn = std::string(thorough::kIndexHeader) + "5120\t15360\t10\tasc";
  std::ofstream(dest.File(thorough::kIndexFileName)) << torn;
  ASSERT_EQ(RunDisk(), PassOutcome::kCompleted);
  const std::string index = ReadFileBytes(dest.File(thorough::kIndexFileName));
  ASSERT_EQ(index.rfind(torn + "\n", 0), 0u) << index;
  EXPECT_EQ(index.substr(torn.size() + 1, 11), "5120\t15360\t");
}

// A range reads exactly its sectors: a document that goes on past the end
// is cut there, and nothing after it is read.
TEST_F(ThoroughPassTest, RangeReadsExactlyTheRange) {
  MakeDisk(5000);
  PutDocument(900, 200);   // starts before the range
  PutDocument(2000, 20);
  PutDocument(2990, 20);   // runs past its end
  PutDocument(3200, 10);   // after it
  SelectRange(1000, 2000);
  PassContext context = Context();
  EXPECT_EQ(RunThoroughRangePass(context), PassOutcome::kCompleted);
  const std::vector<IndexedRun> runs = Index();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].offset, 1000u * 512);
  EXPECT_EQ(runs[0].end, 1100u * 512);
  EXPECT_EQ(runs[1].offset, 2000u * 512);
  EXPECT_EQ(runs[2].end, 3000u * 512);
  ASSERT_EQ(window.statuses.size(), 20u);
  EXPECT_EQ(window.statuses[0].at(0), "Current sector 1100");
  EXPECT_EQ(window.statuses[0].at(4), "Read: 5.00% of 2000 sectors");
  EXPECT_EQ(window.statuses.back().at(0), "Current sector 3000");
  EXPECT_EQ(window.statuses.back().at(4), "Read: 100.00% of 2000 sectors");
  EXPECT_EQ(window.events.back(), "drive page");
  for (const ReadCall &read : disk->Reads()) EXPECT_LE(read.offset + read.length, 3000u * 512 + 1024 * 1024);
}

}  // namespace
}  // namespace orlamo::testing
