/*
 * Tests that classified blocks of text and document bytes are written into two output files in a
 * destination folder. The first tests drive ClassicWork over a fake folder whose files can be made
 * to fail, and check what each failure leaves behind and what message it shows. The later tests
 * run RecoveryOutput and ClassicWork on real files in temporary folders, covering append order,
 * writes gathered within a second, file modes, one output per folder, and what stands at an
 * output's name. Every test calls Open before writing and asks for ShowFailure only afterwards.
 */
#include "dravik/recovery/recovery_output.h"

#include "dravik/recovery/classic_work.h"
#include "platform/held_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/fake_folder.h"
#include "tests/support/recording_window.h"
#include "tests/support/temp_dir.h"

namespace orlamo::testing {
namespace {

// An empty string leaves that kind out of the block, so a block may carry text only, document
// bytes only, or both.
ClassifiedBlock Block(const std::string &text, const std::string &document) {
  ClassifiedBlock block;
  const auto bytes = [](const std::string &s) { return reinterpret_cast<const std::uint8_t *>(s.data()); };
  if (!text.empty()) block.Copy(ClassifiedBlock::Kind::kText, bytes(text), static_cast<std::int32_t>(text.size()));
  if (!document.empty()) block.Copy(ClassifiedBlock::Kind::kDocument, bytes(document), static_cast<std::int32_t>(document.size()));
  return block;
}

// Collects every caption in order, so comparing against a one-element vector proves exactly one
// message was shown.
std::vector<std::string> Captions(const RecordingWindow &window) {
  std::vector<std::string> captions;
  for (const auto &m : window.messages) captions.push_back(m.caption);
  return captions;
}

// The classic work over a fake destination at "/dest/", set up before Open().
struct FakeOutput {
  // At gives the fake state for a name; tests set conditions on it before Open and read its bytes
  // afterwards.
  FakeFileState &Text() { return folder.At("recoveredtxt.txt"); }
  FakeFileState &Document() { return folder.At("recoveredword.doc"); }
  WorkStart Open() { return work.Open(folder); }
  // The PipelineBlock only points at the caller's block, so that block must outlive the Take call.
  bool Write(const ClassifiedBlock &block) {
    PipelineBlock piped;
    piped.classified = &block;
    return work.Take(piped, SectorRange::Between(0, 1));
  }
  // Receives the counts of bytes saved, which the tests compare with the file contents.
  PassState state;
  RecordingWindow window;
  FakeFolder folder;
  // Read and then incremented by the clock below, so successive blocks see seconds 0, 1, 2 and so
  // on.
  std::int64_t second = 0;
  // Every block comes a second after the one before, so each is written at once.
  ClassicWork work{state, [this] { return second++; }, ClassicWork::FailedBlockUse::kSkipped, 0};
};

// Expected when the file is full or over quota; every other failure shows kWriteErrorText.
const std::string kFullText = "The destination is full. What was saved up to here is kept; free some space or "
                              "choose a folder on another disk.";
const std::string kWriteErrorText = "Error writing file. Quit any application that might use the file!";

// Two blocks are written, the second into a file that fails as the case
// says; a third block after the failure must change nothing.
struct FailureCase {
  const char *name;
  // Chooses which file breakFile is applied to, the text file or the document file.
  bool textFails;
  void (*breakFile)(FakeFileState &);
  const char *caption;
  const std::string *message;
  std::string text;      // what the text file holds in the end
  std::string document;  // what the document file holds in the end
};

// Trace of the first case: "abc" fits, the capacity of 5 takes only "de" of "defg", the write
// fails, "xy" never reaches the document, and textBytes ends at 5.
TEST(RecoveryOutputFailures, FirstFailedWriteShowsOneMessageAndCountsOnlyWhatWentIn) {
  const FailureCase cases[] = {
      {"text file fills up", true, [](FakeFileState &f) { f.capacity = 5; }, "Tekvora OrlamoRecovery2", &kFullText,
       "abcde", "doc!"},
      {"text file takes a short write, then fails", true, [](FakeFileState &f) { f.piece = 1; },
       "Tekvora OrlamoRecovery2", &kWriteErrorText, "abcd", "doc!"},
      {"document file fails to write", false, [](FakeFileState &f) { f.failWith = EIO; }, "Tekvora OrlamoRecovery4",
       &kWriteErrorText, "abcdefg", "doc!"},
      {"document file over quota", false, [](FakeFileState &f) { f.failWith = EDQUOT; }, "Tekvora OrlamoRecovery4",
       &kFullText, "abcdefg", "doc!"},
      {"document file on a read-only file system", false, [](FakeFileState &f) { f.failWith = EROFS; },
       "Tekvora OrlamoRecovery4", &kWriteErrorText, "abcdefg", "doc!"},
      {"document file removed", false, [](FakeFileState &f) { f.removed = true; }, "Tekvora OrlamoRecovery4",
       &kWriteErrorText, "abcdefg", "doc!"},
  };
  for (const FailureCase &c : cases) {
    SCOPED_TRACE(c.name);
    FakeOutput f;
    ASSERT_EQ(f.Open(), WorkStart::kReady);
    ASSERT_TRUE(f.Write(Block("abc", "doc!")));
    // The file is broken only after the first write, so both files are already open and hold data.
    c.breakFile(c.textFails ? f.Text() : f.Document());
    // Two writes fail, yet the next checks expect a single message and unchanged contents after
    // the second failed write.
    EXPECT_FALSE(f.Write(Block("defg", "xy")));
    EXPECT_FALSE(f.Write(Block("hij", "zz")));
    f.work.ShowFailure(f.window);
    EXPECT_EQ(Captions(f.window), std::vector<std::string>{c.caption});
    EXPECT_EQ(f.window.messages.at(0).text, *c.message);
    EXPECT_EQ(f.Text().bytes, c.text);
    EXPECT_EQ(f.Document().bytes, c.document);
    // The counts are doubles, so each size is converted before the exact comparison.
    EXPECT_EQ(f.state.textBytes, static_cast<double>(c.text.size()));
    EXPECT_EQ(f.state.documentBytes, static_cast<double>(c.document.size()));
  }
}

// A busy flag on either file makes Open report kBusy without emptying the earlier bytes of either
// file.
TEST(RecoveryOutputFailures, FilesHeldByAnotherPassAreLeftAsTheyAre) {
  for (const char *held : {"recoveredtxt.txt", "recoveredword.doc"}) {
    SCOPED_TRACE(held);
    FakeOutput f;
    f.Text().bytes = "earlier text";
    f.Document().bytes = "earlier document";
    f.folder.At(held).busy = true;
    EXPECT_EQ(f.Open(), WorkStart::kBusy);
    EXPECT_EQ(f.Text().bytes, "earlier text");
    EXPECT_EQ(f.Document().bytes, "earlier document");
    f.work.ShowFailure(f.window);
    ASSERT_EQ(f.window.messages.size(), 1u);
    EXPECT_EQ(f.window.messages[0].caption, "Tekvora OrlamoRecovery");
    EXPECT_EQ(f.window.messages[0].text,
              "Another recovery is writing into this folder. Wait until it ends or choose another folder.");
  }
}

// Open fails with kFailed whichever file refuses to open, later writes return false, and the
// caption differs by file kind.
TEST(RecoveryOutputFailures, FileThatCannotBeOpenedNamesItsKind) {
  const std::pair<const char *, const char *> cases[] = {
      {"recoveredtxt.txt", "Tekvora OrlamoRecovery1"},
      {"recoveredword.doc", "Tekvora OrlamoRecovery3"},
  };
  for (const auto &[path, caption] : cases) {
    SCOPED_TRACE(path);
    FakeOutput f;
    f.folder.At(path).openError = EACCES;
    EXPECT_EQ(f.Open(), WorkStart::kFailed);
    EXPECT_FALSE(f.Write(Block("abc", "doc")));
    f.work.ShowFailure(f.window);
    EXPECT_EQ(Captions(f.window), std::vector<std::string>{caption});
  }
}

// Past the file system's largest file (FAT's 4 GiB) the text goes on in a
// numbered file, and the report says so; nothing is lost at the seam.
TEST(RecoveryOutputFailures, TextPastTheLargestFileGoesOnInANumberedFile) {
  FakeOutput f;
  // With these limits the split is expected after 8 bytes: "abcdef" plus "gh" fill the first file
  // and "ijkl" goes to recoveredtxt-2.txt, so textBytes still counts all 12.
  f.folder = FakeFolder("/dest/", FileSystemLimits{8, 1000});
  ASSERT_EQ(f.Open(), WorkStart::kReady);
  ASSERT_TRUE(f.Write(Block("abcdef", "")));
  ASSERT_TRUE(f.Write(Block("ghijkl", "")));
  // Finish is called before the contents and the report are checked.
  ASSERT_TRUE(f.work.Finish());
  EXPECT_EQ(f.Text().bytes, "abcdefgh");
  EXPECT_EQ(f.folder.At("recoveredtxt-2.txt").bytes, "ijkl");
  EXPECT_EQ(f.state.textBytes, 12);
  const std::string report = f.work.ReportText(ReportFacts{true, "/dest/", 1});
  EXPECT_NE(report.find("recoveredtxt.txt"), std::string::npos) << report;
  EXPECT_NE(report.find(" 2 "), std::string::npos) << report;
}

// Another user's file at an output's name is not written into: it is
// replaced by a file of the pass's own, and its bytes never reach the pass.
TEST(RecoveryOutputFailures, AnotherUsersFileAtTheNameIsReplacedNotWrittenInto) {
  FakeOutput f;
  // The planted bytes must be gone and replaced is expected to be set, so the file was swapped
  // rather than opened and emptied.
  f.Text().refusal = NameRefusal::kForeignOwner;
  f.Text().bytes = "planted";
  ASSERT_EQ(f.Open(), WorkStart::kReady);
  ASSERT_TRUE(f.Write(Block("abc", "")));
  EXPECT_TRUE(f.Text().replaced);
  EXPECT_EQ(f.Text().bytes, "abc");
}

// The same on real files in a folder of their own.
class RecoveryOutputFilesTest : public ::testing::Test {
 protected:
  // Reads the real file back through the temporary folder's path.
  std::string Text() const { return ReadFileBytes(dest.File(kTextFileName)); }
  std::string Document() const { return ReadFileBytes(dest.File(kDocumentFileName)); }
  // A clock on which every block comes a second after the one before.
  PassClock Ticking() {
    return [this] { return second++; };
  }
  // The destination as a pass holds it; it must outlive the outputs in it.
  WritableFolder &Held() {
    // Opened once, on first use, and kept as a fixture member, so it is destroyed after the
    // outputs declared inside each test body.
    if (!held) held = HeldFolder::Open(dest.Folder()).folder;
    return *held;
  }
  std::int64_t second = 0;
  TempDir dest;
  std::unique_ptr<WritableFolder> held;
  PassState state;
  RecordingWindow window;
};

TEST_F(RecoveryOutputFilesTest, BlocksAppendInOrderWithoutSeparatorsIntoPrivateFiles) {
  // With a zero umask the 0600 check below shows a mode chosen by the output and not one masked by
  // the process; the old umask is restored at once.
  const mode_t old = ::umask(0);
  RecoveryOutput output(state, Ticking());
  const RecoveryOutput::Start started = output.Open(Held());
  ::umask(old);
  ASSERT_EQ(started, RecoveryOutput::Start::kReady);
  ASSERT_TRUE(output.WriteBlock(Block("abc", "doc!")));
  // An empty text part must leave the text file untouched, and the parts join with no separator.
  ASSERT_TRUE(output.WriteBlock(Block("", "xy")));
  ASSERT_TRUE(output.WriteBlock(Block("de", "")));
  EXPECT_EQ(Text(), "abcde");
  EXPECT_EQ(Document(), "doc!xy");
  EXPECT_EQ(state.textBytes, 5);
  EXPECT_EQ(state.documentBytes, 6);
  for (const char *name : {kTextFileName, kDocumentFileName}) {
    struct stat st {};
    ASSERT_EQ(::stat(dest.File(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  EXPECT_TRUE(window.messages.empty());
}

// Within one second small blocks are gathered; a megabyte or the next
// second writes them, and only then do they count as saved.
TEST_F(RecoveryOutputFilesTest, BlocksAreGatheredIntoLargeWritesAndCountedWhenWritten) {
  // This clock stays at second 0 until the test changes it, so blocks keep being gathered.
  RecoveryOutput output(state, [this] { return second; });
  ASSERT_EQ(output.Open(Held()), RecoveryOutput::Start::kReady);
  ASSERT_TRUE(output.WriteBlock(Block("abc", "doc")));
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(state.textBytes, 0);
  // "abc" plus 2^20 - 3 bytes makes exactly 1,048,576 pending text bytes, the size that makes this
  // block write at once, together with the pending "doc".
  const std::string large((1 << 20) - 3, 'x');
  ASSERT_TRUE(output.WriteBlock(Block(large, "")));
  EXPECT_EQ(Text(), "abc" + large);
  EXPECT_EQ(Document(), "doc");
  EXPECT_EQ(state.textBytes, 1 << 20);
  // "d" falls in the same second, so it waits and the count stays at 2^20.
  ASSERT_TRUE(output.WriteBlock(Block("d", "")));
  EXPECT_EQ(state.textBytes, 1 << 20);
  // The new second makes "e" write along with the waiting "d"; "f" then waits until Flush, and the
  // total becomes 2^20 + 3.
  second = 1;
  ASSERT_TRUE(output.WriteBlock(Block("e", "")));
  EXPECT_EQ(Text(), "abc" + large + "de");
  ASSERT_TRUE(output.WriteBlock(Block("f", "!")));
  ASSERT_TRUE(output.Flush());
  EXPECT_EQ(Text(), "abc" + large + "def");
  EXPECT_EQ(Document(), "doc!");
  EXPECT_EQ(state.textBytes, (1 << 20) + 3);
}

TEST_F(RecoveryOutputFilesTest, AnEarlierRunsFilesAreEmptiedAndMadePrivate) {
  for (const char *name : {kTextFileName, kDocumentFileName}) {
    // The temporary stream writes and closes at the end of the statement, before chmod runs.
    std::ofstream(dest.File(name)) << "old run";
    ::chmod(dest.File(name).c_str(), 0644);
  }
  RecoveryOutput output(state);
  ASSERT_EQ(output.Open(Held()), RecoveryOutput::Start::kReady);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Document(), "");
  struct stat st {};
  ASSERT_EQ(::stat(dest.File(kTextFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Opening a second HeldFolder on the same directory checks that refusal does not depend on sharing
// one folder object.
TEST_F(RecoveryOutputFilesTest, SecondOutputIntoTheSameFolderIsRefusedUntilTheFirstEnds) {
  auto first = std::make_unique<RecoveryOutput>(state, Ticking());
  ASSERT_EQ(first->Open(Held()), RecoveryOutput::Start::kReady);
  ASSERT_TRUE(first->WriteBlock(Block("first", "one")));
  PassState otherState;
  std::unique_ptr<WritableFolder> again = HeldFolder::Open(dest.Folder()).folder;
  ASSERT_TRUE(again);
  RecoveryOutput second(otherState);
  // The refused output must not touch the first output's files, which keep receiving writes.
  EXPECT_EQ(second.Open(*again), RecoveryOutput::Start::kBusy);
  EXPECT_EQ(Text(), "first");
  EXPECT_EQ(Document(), "one");
  ASSERT_TRUE(first->WriteBlock(Block(" pass", "")));
  EXPECT_EQ(Text(), "first pass");
  // Destroying the first output releases the folder, so a later output may open it.
  first.reset();
  RecoveryOutput third(otherState);
  EXPECT_EQ(third.Open(*again), RecoveryOutput::Start::kReady);
}

// A file removed during a pass fails the next write. FailureSeen records it as a text failure
// after open, the file is not created again, and the count keeps the 3 bytes already saved.
TEST_F(RecoveryOutputFilesTest, RemovedFileIsReportedAndNotRecreated) {
  RecoveryOutput output(state, Ticking());
  ASSERT_EQ(output.Open(Held()), RecoveryOutput::Start::kReady);
  ASSERT_TRUE(output.WriteBlock(Block("abc", "")));
  std::filesystem::remove(dest.File(kTextFileName));
  EXPECT_FALSE(output.WriteBlock(Block("def", "")));
  ASSERT_TRUE(output.FailureSeen());
  EXPECT_EQ(output.FailureSeen()->which, RecoveryOutput::Which::kText);
  EXPECT_FALSE(output.FailureSeen()->atOpen);
  EXPECT_FALSE(std::filesystem::exists(dest.File(kTextFileName)));
  EXPECT_EQ(state.textBytes, 3);
}

// What stands at an output file's name: a folder refuses the pass, with
// its name in the message; a FIFO or a link is replaced by a plain file of
// the pass's own, and what a link pointed at is never written.
TEST_F(RecoveryOutputFilesTest, OnlyPlainFilesOfItsOwnAreWrittenInto) {
  // plant places an entry at the output name and may point it at elsewhere; refused says whether
  // Open must fail.
  struct Case {
    const char *name;
    const char *file;
    void (*plant)(const std::string &path, const std::string &elsewhere);
    bool refused;
  };
  const Case cases[] = {
      {"folder at the text name", kTextFileName,
       [](const std::string &p, const std::string &) { std::filesystem::create_directory(p); }, true},
      {"folder at the document name", kDocumentFileName,
       [](const std::string &p, const std::string &) { std::filesystem::create_directory(p); }, true},
      {"FIFO at the text name", kTextFileName,
       [](const std::string &p, const std::string &) { ::mkfifo(p.c_str(), 0600); }, false},
      {"link to another file", kTextFileName,
       [](const std::string &p, const std::string &elsewhere) { std::filesystem::create_symlink(elsewhere, p); },
       false},
  };
  // Each case gets its own temporary folder, so entries planted by one case cannot reach another.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string elsewhere = folder.File("someone-elses-file");
    std::ofstream(elsewhere) << "keep";
    c.plant(folder.File(c.file), elsewhere);
    PassState s;
    RecordingWindow w;
    FolderOpening held = HeldFolder::Open(folder.Folder());
    ASSERT_TRUE(held.folder);
    // Runs on the system clock, because these cases only check Open.
    ClassicWork work(s, SystemSeconds, ClassicWork::FailedBlockUse::kSkipped, 0);
    const WorkStart started = work.Open(*held.folder);
    if (c.refused) {
      EXPECT_EQ(started, WorkStart::kFailed);
      work.ShowFailure(w);
      ASSERT_EQ(w.messages.size(), 1u);
      // The refusal message must contain the full path of the offending name.
      EXPECT_NE(w.messages[0].text.find(folder.File(c.file)), std::string::npos) << w.messages[0].text;
    } else {
      EXPECT_EQ(started, WorkStart::kReady);
      // symlink_status does not follow links, so a regular file here means the FIFO or link itself
      // was replaced.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.File(c.file))));
    }
    // Checked in every case: neither refusal nor replacement may write through to the other file.
    EXPECT_EQ(ReadFileBytes(elsewhere), "keep");
  }
}

}  // namespace
}  // namespace orlamo::testing
