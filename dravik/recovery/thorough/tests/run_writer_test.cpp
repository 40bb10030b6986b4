#include "dravik/recovery/thorough/run_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dravik/recovery/thorough/tests/recording_sink.h"
#include "dravik/recovery/thorough/thorough_scanner.h"
#include "platform/held_folder.h"
#include "tests/support/fake_folder.h"
#include "tests/support/temp_dir.h"

namespace orlamo::thorough {
namespace {

using orlamo::testing::ReadFileBytes;
using orlamo::testing::TempDir;

const std::string kLine = "Thank you for your letter of the third; the survey is finished.\r\n";

std::string Lines(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += kLine;
  return out;
}

void ScanInto(RunWriter &writer, const std::string &disk, std::uint64_t offset) {
  ThoroughScanner scanner(writer);
  scanner.Feed(offset, reinterpret_cast<const std::uint8_t *>(disk.data()), disk.size());
  scanner.Finish();
}

std::vector<std::vector<std::string>> IndexRows(const std::string &path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadFileBytes(path));
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

unsigned ModeOf(const std::string &path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

std::unique_ptr<WritableFolder> Hold(const TempDir &dir) { return HeldFolder::Open(dir.Path()).folder; }

constexpr std::uint64_t kTwoGiB = std::uint64_t{2} << 30;

// A long run gets its own file in the folder of its GiB, a short one goes
// to small-runs.txt; the index says where each lies on the disk and in
// which file, and nothing is readable by others.
TEST(RunWriter, WritesRunFilesSmallRunsAndIndex) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  std::string disk(8192, '\0');
  const std::string longText = Lines(20);
  const std::string shortText = "A short note: call the plumber on Monday.\n";
  disk.replace(512, longText.size(), longText);
  disk.replace(4096 + 7, shortText.size(), shortText);
  const auto destination = Hold(dir);
  RunWriter writer(*destination);
  ASSERT_TRUE(writer.Open());
  ScanInto(writer, disk, kTwoGiB);
  ASSERT_TRUE(writer.Close());

  const std::string runFile = "text/g0002/O000080000200-ascii.txt";
  EXPECT_EQ(RunFileName(kTwoGiB + 512, RunEncoding::kAscii), runFile);
  EXPECT_EQ(ReadFileBytes(dir.File(runFile)), longText);
  EXPECT_EQ(ReadFileBytes(dir.File(kSmallRunsName)), shortText);

  const auto rows = IndexRows(dir.File(kIndexFileName));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"offset", "end", "sector", "enc", "kind", "bytes_out", "lines", "file",
                                               "file_offset", "state", "preview"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{std::to_string(kTwoGiB + 512),
                                               std::to_string(kTwoGiB + 512 + longText.size()),
                                               std::to_string((kTwoGiB + 512) / 512), "ascii", "plain",
                                               std::to_string(longText.size()), "20", runFile, "0", "-",
                                               kLine.substr(0, 60)}));
  EXPECT_EQ(rows[2][0], std::to_string(kTwoGiB + 4096 + 7));
  EXPECT_EQ(rows[2][7], kSmallRunsName);
  EXPECT_EQ(rows[2][8], "0");
  EXPECT_EQ(writer.Runs(), 2u);
  EXPECT_EQ(writer.RunFiles(), 1u);

  for (const std::string &file : {runFile, std::string(kSmallRunsName), std::string(kIndexFileName)}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ModeOf(dir.File(file)), 0600u);
  }
  EXPECT_EQ(ModeOf(dir.File("text/g0002")), 0700u);
}

// The file is named from the run's head; a Windows-1252 letter after it
// renames it, so the name never lies about the bytes.
TEST(RunWriter, RenamesARunWhoseEncodingShowsLate) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string text = Lines(30) + "Le caf\xE9 est ferm\xE9 le dimanche.\n";
  std::string disk(8192, '\0');
  disk.replace(0, text.size(), text);
  const auto destination = Hold(dir);
  RunWriter writer(*destination);
  ASSERT_TRUE(writer.Open());
  ScanInto(writer, disk, 0);
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(dir.File("text/g0000/O000000000000-cp1252.txt")), text);
  EXPECT_FALSE(std::filesystem::exists(dir.File("text/g0000/O000000000000-ascii.txt")));
  EXPECT_EQ(IndexRows(dir.File(kIndexFileName))[1][7], "text/g0000/O000000000000-cp1252.txt");
}

// Short runs follow each other in small-runs.txt; each index line points
// at its own start there.
TEST(RunWriter, SmallRunsKeepTheirFileOffsets) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string first = "The first short note of the day.\n";
  const std::string second = "Another short note, written later.\n";
  std::string disk(4096, '\0');
  disk.replace(100, first.size(), first);
  disk.replace(2000, second.size(), second);
  const auto destination = Hold(dir);
  RunWriter writer(*destination);
  ASSERT_TRUE(writer.Open());
  ScanInto(writer, disk, 0);
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(dir.File(kSmallRunsName)), first + second);
  const auto rows = IndexRows(dir.File(kIndexFileName));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][8], "0");
  EXPECT_EQ(rows[2][8], std::to_string(first.size()));
}

// A destination used before: its files become private again and keep
// what they held, and a link planted where a file goes is refused rather
// than followed.
// A disk of `count` runs of many sizes, each after a sector of zeros; and
// its runs as a scanner gives them.
// Short runs, runs of their own files, and (unless `longest` says
// otherwise) now and then one longer than a run held whole.
std::string ManyRuns(int count, int longest = 4100) {
  std::string disk;
  for (int i = 0; i < count; ++i) {
    disk.resize((disk.size() + 511) / 512 * 512 + 512, '\0');
    disk += Lines(i % 37 == 20 ? longest : i % 3 == 0 ? 1 : 2 + i % 40);
  }
  return disk;
}

std::vector<testing::RecordedRun> RunsOf(const std::string &disk) {
  testing::RecordingSink sink;
  ThoroughScanner scanner(sink);
  scanner.Feed(0, reinterpret_cast<const std::uint8_t *>(disk.data()), disk.size());
  scanner.Finish();
  return sink.runs;
}

// More runs than the file threads may hold at once: every index row, in
// disk order, points at its run's bytes, wherever and whenever its file
// was written.
TEST(RunWriter, ListsManyRunsInDiskOrder) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string disk = ManyRuns(1200);
  const auto runs = RunsOf(disk);
  ASSERT_EQ(runs.size(), 1200u);
  const auto destination = Hold(dir);
  RunWriter writer(*destination);
  ASSERT_TRUE(writer.Open());
  ScanInto(writer, disk, 0);
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(writer.Runs(), runs.size());
  const auto rows = IndexRows(dir.File(kIndexFileName));
  ASSERT_EQ(rows.size(), runs.size() + 1);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> &row = rows[i + 1];
    ASSERT_EQ(row[0], std::to_string(runs[i].summary.offset));
    const std::string file = ReadFileBytes(dir.File(row[7]));
    EXPECT_EQ(file.substr(std::stoull(row[8]), std::stoull(row[5])), runs[i].text);
  }
}

// On a file system that holds small files and few names per folder (FAT,
// here shrunk to 48 KiB files and 100 names): the short runs go on in
// small-runs-2.txt ..., the run files in g0000-2 ..., the index in
// index-2.tsv ..., each with its header; no file or folder passes the
// limits, and every row, read part after part, points at its run's bytes.
TEST(RunWriter, FatLimitsSpreadTheFilesAndEveryRowStaysTrue) {
  const std::string disk = ManyRuns(1200, 50);
  const auto runs = RunsOf(disk);
  orlamo::testing::FakeFolder destination("/stick/", {48 * 1024, 100});
  RunWriter writer(destination);
  ASSERT_TRUE(writer.Open());
  ScanInto(writer, disk, 0);
  ASSERT_TRUE(writer.Close()) << writer.FailedPath() << " " << writer.FailedError();
  EXPECT_EQ(writer.Runs(), runs.size());
  EXPECT_GT(writer.SmallRunFiles(), 1u);
  std::map<std::string, int> perFolder;
  for (const std::string &file : destination.Files()) {
    SCOPED_TRACE(file);
    EXPECT_LE(destination.At(file).bytes.size(), 48u * 1024);
    ++perFolder[file.substr(0, file.rfind('/'))];
  }
  EXPECT_GT(perFolder.size(), 3u);
  for (const auto &[folder, names] : perFolder) EXPECT_LE(names, 100) << folder;
  std::string rows;
  for (int part = 1; destination.Has(part == 1 ? "index.tsv" : "index-" + std::to_string(part) + ".tsv"); ++part) {
    const std::string &bytes = destination.At(part == 1 ? "index.tsv" : "index-" + std::to_string(part) + ".tsv").bytes;
    ASSERT_EQ(bytes.rfind(kIndexHeader, 0), 0u) << part;
    rows += bytes.substr(std::string(kIndexHeader).size());
  }
  EXPECT_GT(rows.size(), 48u * 1024);
  std::istringstream index(rows);
  std::string line;
  std::size_t i = 0;
  for (; std::getline(index, line); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::string> row;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) row.push_back(cell);
    ASSERT_LT(i, runs.size());
    EXPECT_EQ(row[0], std::to_string(runs[i].summary.offset));
    EXPECT_EQ(destination.At(row[7]).bytes.substr(std::stoull(row[8]), std::stoull(row[5])), runs[i].text);
  }
  EXPECT_EQ(i, runs.size());
}

// A run whose file cannot be made stops the writing there: the runs before
// it are listed, none after it, and the failure names its file. The run is
// one held whole for the file threads, or one longer, written as it comes
// while runs before it may still be under way.
TEST(RunWriter, AFileThatCannotBeMadeEndsTheIndexThere) {
  const std::string disk = ManyRuns(80);
  const auto runs = RunsOf(disk);
  ASSERT_EQ(runs.size(), 80u);
  for (const std::size_t blocked : {std::size_t{55}, std::size_t{57}}) {
    SCOPED_TRACE(blocked);
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    ASSERT_GE(runs[blocked].text.size(), 1024u);
    const std::string name = RunFileName(runs[blocked].summary.offset, runs[blocked].startedAs);
    std::filesystem::create_directories(dir.File(name));
    const auto destination = Hold(dir);
    RunWriter writer(*destination);
    ASSERT_TRUE(writer.Open());
    ScanInto(writer, disk, 0);
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(writer.FailedPath(), dir.File(name));
    EXPECT_EQ(writer.FailedError(), EISDIR);
    EXPECT_EQ(writer.Runs(), blocked);
    const auto rows = IndexRows(dir.File(kIndexFileName));
    ASSERT_EQ(rows.size(), blocked + 1);
    EXPECT_EQ(rows.back()[0], std::to_string(runs[blocked - 1].summary.offset));
  }
}

// A limit on the size of one file (FAT's 4 GiB, here 48 KiB) that
// small-runs.txt reaches first: the pass stops there, and the index lists
// every run up to the first short one that did not fit, each pointing at
// its own bytes.
TEST(RunWriter, ShortRunsThatNoLongerFitEndTheIndex) {
  std::string disk;
  for (int i = 0; i < 900; ++i) {
    disk.resize((disk.size() + 511) / 512 * 512 + 512, '\0');
    disk += Lines(i % 10 == 0 ? 20 : 3);
  }
  const auto runs = RunsOf(disk);
  ASSERT_EQ(runs.size(), 900u);
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const auto destination = Hold(dir);
  RunWriter writer(*destination);
  ASSERT_TRUE(writer.Open());
  constexpr rlim_t kLimit = 48 * 1024;
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const rlimit limited{kLimit, before.rlim_max};
  // Past the limit a write fails with EFBIG instead of ending the process.
  const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  ScanInto(writer, disk, 0);
  const bool closed = writer.Close();
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, signalBefore);

  EXPECT_FALSE(closed);
  EXPECT_EQ(writer.FailedPath(), dir.File(kSmallRunsName));
  EXPECT_EQ(writer.FailedError(), EFBIG);
  const std::string small = ReadFileBytes(dir.File(kSmallRunsName));
  EXPECT_EQ(small.size(), kLimit);
  const auto rows = IndexRows(dir.File(kIndexFileName));
  const std::size_t listed = rows.size() - 1;
  ASSERT_GT(listed, 100u);
  ASSERT_LT(listed, runs.size());
  for (std::size_t i = 0; i < listed; ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> &row = rows[i + 1];
    ASSERT_EQ(row[0], std::to_string(runs[i].summary.offset));
    const std::string file = ReadFileBytes(dir.File(row[7]));
    EXPECT_EQ(file.substr(std::stoull(row[8]), std::stoull(row[5])), runs[i].text);
  }
  // The first run left out is the short run that did not fit whole.
  const std::size_t smallBefore = [&] {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < listed; ++i)
      if (runs[i].text.size() < 1024) bytes += runs[i].text.size();
    return bytes;
  }();
  EXPECT_LT(runs[listed].text.size(), 1024u);
  EXPECT_GT(smallBefore + runs[listed].text.size(), kLimit);
  EXPECT_EQ(writer.Runs(), listed);
}

TEST(RunWriter, ReusedDestinationFilesArePrivateAndLinksRefused) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string earlier =
      std::string(kIndexHeader) + "0\t512\t0\tascii\tplain\t40\t1\ttext/small-runs.txt\t0\t-\tnote\n";
  std::ofstream(dir.File(kIndexFileName)) << earlier;
  ASSERT_EQ(::chmod(dir.File(kIndexFileName).c_str(), 0644), 0);
  {
    const auto destination = Hold(dir);
    RunWriter writer(*destination);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Close());
  }
  EXPECT_EQ(ModeOf(dir.File(kIndexFileName)), 0600u);
  EXPECT_EQ(ReadFileBytes(dir.File(kIndexFileName)), earlier);

  TempDir other;
  ASSERT_TRUE(other.Ok());
  std::ofstream(other.File("elsewhere")) << "not to be touched";
  std::filesystem::remove(dir.File(kIndexFileName));
  std::filesystem::create_symlink(other.File("elsewhere"), dir.File(kIndexFileName));
  const auto destination = Hold(dir);
  RunWriter writer(*destination);
  EXPECT_FALSE(writer.Open());
  EXPECT_EQ(writer.FailedPath(), dir.File(kIndexFileName));
  EXPECT_EQ(ReadFileBytes(other.File("elsewhere")), "not to be touched");
}

}  // namespace
}  // namespace orlamo::thorough
