#include "dravik/recovery/recovery_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/fake_output.h"
#include "tests/support/recording_window.h"
#include "tests/support/temp_dir.h"

namespace orlamo::testing {
namespace {

ClassifiedBlock Block(const std::string &text, const std::string &document) {
  ClassifiedBlock block;
  const auto bytes = [](const std::string &s) { return reinterpret_cast<const std::uint8_t *>(s.data()); };
  if (!text.empty()) block.Copy(ClassifiedBlock::Kind::kText, bytes(text), static_cast<std::int32_t>(text.size()));
  if (!document.empty()) block.Copy(ClassifiedBlock::Kind::kDocument, bytes(document), static_cast<std::int32_t>(document.size()));
  return block;
}

std::vector<std::string> Captions(const RecordingWindow &window) {
  std::vector<std::string> captions;
  for (const auto &m : window.messages) captions.push_back(m.caption);
  return captions;
}

// An output over fake files in "/dest/", set up before Open().
struct FakeOutput {
  FakeFileState &Text() { return files.At("/dest/recoveredtxt.txt"); }
  FakeFileState &Document() { return files.At("/dest/recoveredword.doc"); }
  PassState state;
  RecordingWindow window;
  FakeOutputFiles files;
  std::int64_t second = 0;
  // Every block comes a second after the one before, so each is written at once.
  RecoveryOutput output{state, window, files.Opener(), [this] { return second++; }};
};

const std::string kFullText = "The destination is full. What was saved up to here is kept; free some space or "
                              "choose a folder on another disk.";
const std::string kWriteErrorText = "Error writing file. Quit any application that might use the file!";

// Two blocks are written, the second into a file that fails as the case
// says; a third block after the failure must change nothing.
struct FailureCase {
  const char *name;
  bool textFails;
  void (*breakFile)(FakeFileState &);
  const char *caption;
  const std::string *message;
  std::string text;      // what the text file holds in the end
  std::string document;  // what the document file holds in the end
};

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
    ASSERT_EQ(f.output.Open("/dest/"), RecoveryOutput::Start::kReady);
    ASSERT_TRUE(f.output.WriteBlock(Block("abc", "doc!")));
    c.breakFile(c.textFails ? f.Text() : f.Document());
    EXPECT_FALSE(f.output.WriteBlock(Block("defg", "xy")));
    EXPECT_FALSE(f.output.WriteBlock(Block("hij", "zz")));
    EXPECT_EQ(Captions(f.window), std::vector<std::string>{c.caption});
    EXPECT_EQ(f.window.messages.at(0).text, *c.message);
    EXPECT_EQ(f.Text().bytes, c.text);
    EXPECT_EQ(f.Document().bytes, c.document);
    EXPECT_EQ(f.state.textBytes, static_cast<double>(c.text.size()));
    EXPECT_EQ(f.state.documentBytes, static_cast<double>(c.document.size()));
  }
}

TEST(RecoveryOutputFailures, FilesHeldByAnotherPassAreLeftAsTheyAre) {
  for (const char *held : {"/dest/recoveredtxt.txt", "/dest/recoveredword.doc"}) {
    SCOPED_TRACE(held);
    FakeOutput f;
    f.files.At(held).busy = true;
    EXPECT_EQ(f.output.Open("/dest/"), RecoveryOutput::Start::kBusy);
    EXPECT_FALSE(f.Text().emptied);
    EXPECT_FALSE(f.Document().emptied);
    ASSERT_EQ(f.window.messages.size(), 1u);
    EXPECT_EQ(f.window.messages[0].caption, "Tekvora OrlamoRecovery");
    EXPECT_EQ(f.window.messages[0].text,
              "Another recovery is writing into this folder. Wait until it ends or choose another folder.");
  }
}

TEST(RecoveryOutputFailures, FileThatCannotBeOpenedNamesItsKind) {
  const std::pair<const char *, const char *> cases[] = {
      {"/dest/recoveredtxt.txt", "Tekvora OrlamoRecovery1"},
      {"/dest/recoveredword.doc", "Tekvora OrlamoRecovery3"},
  };
  for (const auto &[path, caption] : cases) {
    SCOPED_TRACE(path);
    FakeOutput f;
    f.files.At(path).openError = EACCES;
    EXPECT_EQ(f.output.Open("/dest/"), RecoveryOutput::Start::kFailed);
    EXPECT_EQ(Captions(f.window), std::vector<std::string>{caption});
    EXPECT_FALSE(f.output.WriteBlock(Block("abc", "doc")));
    EXPECT_EQ(f.window.messages.size(), 1u);
  }
}

// The same on real files in a folder of their own.
class RecoveryOutputFilesTest : public ::testing::Test {
 protected:
  std::string Text() const { return ReadFileBytes(dest.File(kTextFileName)); }
  std::string Document() const { return ReadFileBytes(dest.File(kDocumentFileName)); }
  // A clock on which every block comes a second after the one before.
  PassClock Ticking() {
    return [this] { return second++; };
  }
  std::int64_t second = 0;
  TempDir dest;
  PassState state;
  RecordingWindow window;
};

TEST_F(RecoveryOutputFilesTest, BlocksAppendInOrderWithoutSeparatorsIntoPrivateFiles) {
  const mode_t old = ::umask(0);
  RecoveryOutput output(state, window, OpenOutputFile, Ticking());
  const RecoveryOutput::Start started = output.Open(dest.Folder());
  ::umask(old);
  ASSERT_EQ(started, RecoveryOutput::Start::kReady);
  ASSERT_TRUE(output.WriteBlock(Block("abc", "doc!")));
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
  RecoveryOutput output(state, window, OpenOutputFile, [this] { return second; });
  ASSERT_EQ(output.Open(dest.Folder()), RecoveryOutput::Start::kReady);
  ASSERT_TRUE(output.WriteBlock(Block("abc", "doc")));
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(state.textBytes, 0);
  const std::string large((1 << 20) - 3, 'x');
  ASSERT_TRUE(output.WriteBlock(Block(large, "")));
  EXPECT_EQ(Text(), "abc" + large);
  EXPECT_EQ(Document(), "doc");
  EXPECT_EQ(state.textBytes, 1 << 20);
  ASSERT_TRUE(output.WriteBlock(Block("d", "")));
  EXPECT_EQ(state.textBytes, 1 << 20);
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
    std::ofstream(dest.File(name)) << "old run";
    ::chmod(dest.File(name).c_str(), 0644);
  }
  RecoveryOutput output(state, window);
  ASSERT_EQ(output.Open(dest.Folder()), RecoveryOutput::Start::kReady);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Document(), "");
  struct stat st {};
  ASSERT_EQ(::stat(dest.File(kTextFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RecoveryOutputFilesTest, SecondOutputIntoTheSameFolderIsRefusedUntilTheFirstEnds) {
  auto first = std::make_unique<RecoveryOutput>(state, window, OpenOutputFile, Ticking());
  ASSERT_EQ(first->Open(dest.Folder()), RecoveryOutput::Start::kReady);
  ASSERT_TRUE(first->WriteBlock(Block("first", "one")));
  PassState otherState;
  RecordingWindow otherWindow;
  RecoveryOutput second(otherState, otherWindow);
  EXPECT_EQ(second.Open(dest.Folder()), RecoveryOutput::Start::kBusy);
  EXPECT_EQ(Text(), "first");
  EXPECT_EQ(Document(), "one");
  ASSERT_TRUE(first->WriteBlock(Block(" pass", "")));
  EXPECT_EQ(Text(), "first pass");
  first.reset();
  RecoveryOutput third(otherState, otherWindow);
  EXPECT_EQ(third.Open(dest.Folder()), RecoveryOutput::Start::kReady);
}

TEST_F(RecoveryOutputFilesTest, RemovedFileIsReportedAndNotRecreated) {
  RecoveryOutput output(state, window, OpenOutputFile, Ticking());
  ASSERT_EQ(output.Open(dest.Folder()), RecoveryOutput::Start::kReady);
  ASSERT_TRUE(output.WriteBlock(Block("abc", "")));
  std::filesystem::remove(dest.File(kTextFileName));
  EXPECT_FALSE(output.WriteBlock(Block("def", "")));
  EXPECT_EQ(Captions(window), std::vector<std::string>{"Tekvora OrlamoRecovery2"});
  EXPECT_FALSE(std::filesystem::exists(dest.File(kTextFileName)));
  EXPECT_EQ(state.textBytes, 3);
}

// What stands at an output file's name decides whether the pass can start.
TEST_F(RecoveryOutputFilesTest, OnlyRegularFilesAreWrittenInto) {
  struct Case {
    const char *name;
    const char *file;
    void (*plant)(const std::string &path, const std::string &elsewhere);
    const char *caption;
  };
  const Case cases[] = {
      {"directory at the text name", kTextFileName,
       [](const std::string &p, const std::string &) { std::filesystem::create_directory(p); },
       "Tekvora OrlamoRecovery1"},
      {"directory at the document name", kDocumentFileName,
       [](const std::string &p, const std::string &) { std::filesystem::create_directory(p); },
       "Tekvora OrlamoRecovery3"},
      {"FIFO at the text name", kTextFileName,
       [](const std::string &p, const std::string &) { ::mkfifo(p.c_str(), 0600); }, "Tekvora OrlamoRecovery1"},
      {"link to another file", kTextFileName,
       [](const std::string &p, const std::string &elsewhere) { std::filesystem::create_symlink(elsewhere, p); },
       "Tekvora OrlamoRecovery1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string elsewhere = folder.File("someone-elses-file");
    std::ofstream(elsewhere) << "keep";
    c.plant(folder.File(c.file), elsewhere);
    PassState s;
    RecordingWindow w;
    RecoveryOutput output(s, w);
    EXPECT_EQ(output.Open(folder.Folder()), RecoveryOutput::Start::kFailed);
    EXPECT_EQ(Captions(w), std::vector<std::string>{c.caption});
    EXPECT_EQ(ReadFileBytes(elsewhere), "keep");
  }
}

}  // namespace
}  // namespace orlamo::testing
