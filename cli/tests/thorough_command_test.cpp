// dravik-recover --thorough and dravik-recover index, end to end, on a
// generated damaged disk and on small images built byte by byte.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "cli/tests/program_run.h"

namespace orlamo::testing {
namespace {

const std::string kProgram = DRAVIK_RECOVER_PATH;
const std::string kImageScript = SAMPLE_IMAGE_SCRIPT;
const std::string kGenerator = DAMAGED_IMAGE_GENERATOR;
const std::string kScorer = RECALL_SCORER;

class ThoroughCommandTest : public ::testing::Test {
 protected:
  ProgramResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), kProgram);
    return RunProgram(args, scratch);
  }
  TempDir scratch;
  TempDir dest;
};

// Writes `pieces` at their offsets into an image of `bytes` zero bytes.
void WriteImage(const std::string &path, std::size_t bytes, const std::vector<std::pair<std::size_t, std::string>> &pieces) {
  std::string image(bytes, '\0');
  for (const auto &[at, text] : pieces) image.replace(at, text.size(), text);
  std::ofstream(path, std::ios::binary) << image;
}

std::string Wide(const std::string &latin1) {
  std::string out;
  for (char c : latin1) {
    out += c;
    out += '\0';
  }
  return out;
}

unsigned ModeOf(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// The figures the scorer prints: recall, then junk.
std::pair<double, double> Score(const std::string &manifest, const std::string &dest, const TempDir &scratch) {
  const ProgramResult scored = RunProgram({"/usr/bin/python3", kScorer, manifest, dest, "--missed", "20"}, scratch);
  std::smatch m;
  const std::regex figures("recall ([0-9.]+) .*junk ([0-9.]+) ");
  if (scored.status != 0 || !std::regex_search(scored.out, m, figures)) {
    ADD_FAILURE() << scored.out << scored.err;
    return {0, 1};
  }
  std::cout << scored.out;
  return {std::stod(m[1]), std::stod(m[2])};
}

// A damaged-table disk with documents in six languages and seven forms, a
// third deleted, some fragmented: nearly every line comes back whole, in
// files only their owner can read, and the image is left as it was.
TEST_F(ThoroughCommandTest, SafePassBringsBackTheDocumentsLines) {
  const std::string image = scratch.File("damaged.img");
  const std::string manifest = scratch.File("manifest.json");
  const ProgramResult made = RunProgram({"/usr/bin/python3", kGenerator, image, "6", manifest, "--seed", "3"}, scratch);
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string before = ReadFileBytes(image);
  const ProgramResult result = Run({"safe", "--thorough", "--disk", "0", "--dest", dest.Path(), "--yes", image});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(LastLine(result.out).rfind("Thorough pass completed. ", 0), 0u) << result.out;
  EXPECT_NE(result.out.find(" saved in " + dest.Path() + "/ "), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("Text runs saved: "), std::string::npos);
  const auto [recall, junk] = Score(manifest, dest.Path(), scratch);
  EXPECT_GE(recall, 0.99);
  EXPECT_LE(junk, 0.01);
  EXPECT_EQ(ReadFileBytes(image), before);
  for (const auto &entry : std::filesystem::recursive_directory_iterator(dest.Path())) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(ModeOf(entry.path().string()), entry.is_directory() ? 0700u : 0600u);
  }
}

// The range of the first partition: its documents, nothing from the third.
TEST_F(ThoroughCommandTest, RangePassStaysInsideTheItem) {
  const std::string image = scratch.File("sample.img");
  ASSERT_EQ(std::system(("bash " + kImageScript + " --keep-table " + image).c_str()), 0);
  const ProgramResult result =
      Run({"range", "--thorough", "--item", "FAT16 Disk 1 on Hard Disk 1", "--dest", dest.Path(), "--yes", image});
  ASSERT_EQ(result.status, 0) << result.err;
  const ProgramResult all = Run({"index", dest.Path()});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(Run({"index", dest.Path(), "--grep", "north field"}).status, 0);
  EXPECT_EQ(Run({"index", dest.Path(), "--grep", "aceitunas"}).status, 1);
  // Every run lies inside the partition's bytes (sectors 2048 to 10240).
  std::ifstream index(dest.File("index.tsv"));
  std::string line;
  std::getline(index, line);
  int rows = 0;
  while (std::getline(index, line)) {
    const std::uint64_t offset = std::stoull(line.substr(0, line.find('\t')));
    EXPECT_GE(offset, 2048u * 512);
    EXPECT_LT(offset, 10240u * 512);
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

struct GrepCase {
  const char *name;
  const char *needle;
  const char *file;  // the file the hit names
  const char *line;  // the line shown, as UTF-8
};

// Runs in Windows-1252, UTF-8 and 16-bit text; the needle is typed once,
// in UTF-8, and found in each with its file and line number.
TEST_F(ThoroughCommandTest, IndexGrepFindsTextInEveryEncoding) {
  const std::string image = scratch.File("bytes.img");
  std::string letter;
  for (int i = 0; i < 20; ++i) letter += "Dear Mrs Halloway, the survey of the north field is finished today.\r\n";
  letter += "Le caf\xE9 du march\xE9 ferme \xE0 midi, dit la lettre de Mrs Halloway.\r\n";
  const std::string utf8 = "Der Kassenwart berichtet \xC3\xBC" "ber die Beitr\xC3\xA4ge des Jahres.\n";
  const std::string wide = Wide("Notes for the annual report: the orchard produced three tonnes of apples.\r\n");
  WriteImage(image, 64 * 1024, {{4096, letter}, {16384, utf8}, {20480, wide}});
  ASSERT_EQ(Run({"safe", "--thorough", "--disk", "0", "--dest", dest.Path(), "--yes", image}).status, 0);

  const GrepCase cases[] = {
      {"cp1252-accent", "caf\xC3\xA9 du MARCH\xC3\xA9", "text/g0000/O000000001000-cp1252.txt:21: ",
       "Le caf\xC3\xA9 du march\xC3\xA9 ferme \xC3\xA0 midi, dit la lettre de Mrs Halloway."},
      {"utf8-accent", "beitr\xC3\xA4ge", "text/small-runs.txt:1: ",
       "Der Kassenwart berichtet \xC3\xBC" "ber die Beitr\xC3\xA4ge des Jahres."},
      {"utf16-ascii-case", "ANNUAL Report", "text/small-runs.txt:2: ",
       "Notes for the annual report: the orchard produced three tonnes of apples."},
  };
  for (const GrepCase &c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult result = Run({"index", dest.Path(), "--grep", c.needle});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(std::string(c.file) + c.line + "\n"), std::string::npos) << result.out;
  }
  const ProgramResult both = Run({"index", dest.Path(), "--grep", "halloway"});
  EXPECT_NE(both.out.find("1 runs hold"), std::string::npos) << both.out;
  EXPECT_NE(both.out.find("O000000001000-cp1252.txt:1: Dear Mrs Halloway"), std::string::npos) << both.out;
  EXPECT_NE(both.out.find("O000000001000-cp1252.txt:21: "), std::string::npos) << both.out;

  const ProgramResult table = Run({"index", dest.Path()});
  EXPECT_EQ(table.status, 0);
  EXPECT_NE(table.out.find("       0.004  cp1252   plain    1.4 KiB  Dear Mrs Halloway, the survey"), std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("       0.020  utf16le  plain       75 B  Notes for the annual report"), std::string::npos)
      << table.out;
}

// Two passes into one folder, the first cut short by a full disk in the
// middle of an index line: the index lists the rows of both, passes over
// the torn line with a note, and --grep finds a text in each pass's copy
// at its own line of the file both wrote into.
TEST_F(ThoroughCommandTest, IndexReadsAFolderOfTwoPasses) {
  const std::string image = scratch.File("bytes.img");
  std::string letter;
  for (int i = 0; i < 20; ++i) letter += "Dear Mrs Halloway, the survey of the north field is finished today.\r\n";
  const std::string note = "A short note: the orchard gate needs a new hinge.\n";
  WriteImage(image, 64 * 1024, {{4096, letter}, {16384, note}});
  const std::vector<std::string> pass = {"safe", "--thorough", "--disk", "0", "--dest", dest.Path(), "--yes", image};
  ASSERT_EQ(Run(pass).status, 0);
  const std::string index = dest.File("index.tsv");
  const std::string first = ReadFileBytes(index);
  // The last row loses its end, as when the destination filled up.
  const std::size_t lastRow = first.rfind('\n', first.size() - 2) + 1;
  std::filesystem::resize_file(index, lastRow + 10);
  ASSERT_EQ(Run(pass).status, 0);

  const ProgramResult table = Run({"index", dest.Path()});
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.err.find("index.tsv: line 3 is not an index line; passed over"), std::string::npos) << table.err;
  EXPECT_NE(table.out.find("\n3 runs\n"), std::string::npos) << table.out;

  const ProgramResult letters = Run({"index", dest.Path(), "--grep", "NORTH field"});
  EXPECT_EQ(letters.status, 0);
  EXPECT_NE(letters.out.find("2 runs hold"), std::string::npos) << letters.out;
  EXPECT_NE(letters.out.find("O000000001000-ascii.txt:1: Dear Mrs Halloway"), std::string::npos) << letters.out;
  EXPECT_NE(letters.out.find("O000000001000-ascii.txt:21: Dear Mrs Halloway"), std::string::npos) << letters.out;
  // The note's first row was the torn one: its second copy is found.
  const ProgramResult notes = Run({"index", dest.Path(), "--grep", "orchard gate"});
  EXPECT_EQ(notes.status, 0);
  EXPECT_NE(notes.out.find("text/small-runs.txt:2: A short note"), std::string::npos) << notes.out;
  EXPECT_EQ(ReadFileBytes(dest.File("text/small-runs.txt")), note + note);
}

// An index anyone could have written into: rows that name files outside
// the pass's own, or a device, are passed over; escape sequences in a
// preview or a run's text never reach the terminal.
TEST_F(ThoroughCommandTest, IndexTrustsNothingInTheFolder) {
  std::filesystem::create_directories(dest.File("text/g0000"));
  std::ofstream(dest.File("text/g0000/O000000001000-ascii.txt"))
      << "root:x:0:0 is in the note\n\x1b]0;owned\x07root again \xc2\x9b" "2J\n";
  const std::string header = "offset\tend\tsector\tenc\tkind\tbytes_out\tlines\tfile\tfile_offset\tstate\tpreview\n";
  std::ofstream(dest.File("index.tsv"))
      << header << "4096\t4200\t8\tascii\tplain\t60\t2\ttext/g0000/O000000001000-ascii.txt\t0\t-\tnote \x1b[2J\xe2\x80\xae" "txt\n"
      << "0\t10\t0\tascii\tplain\t4096\t1\t../../../../etc/passwd\t0\t-\tshadow\n"
      << "0\t10\t0\tascii\tplain\t4096\t1\t/dev/zero\t0\t-\tzero\n"
      << "0\t10\t0\tascii\tplain\t4096\t1\ttext/../../../dev/zero\t0\t-\tzero\n";
  const ProgramResult table = Run({"index", dest.Path()});
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("\n1 runs\n"), std::string::npos) << table.out;
  for (const int line : {3, 4, 5})
    EXPECT_NE(table.err.find("index.tsv: line " + std::to_string(line) + " is not an index line"), std::string::npos)
        << table.err;
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(table.out.find("\xe2\x80\xae"), std::string::npos);

  const ProgramResult grep = Run({"index", dest.Path(), "--grep", "root"});
  EXPECT_EQ(grep.status, 0) << grep.err;
  EXPECT_NE(grep.out.find(":1: root:x:0:0 is in the note"), std::string::npos) << grep.out;
  EXPECT_NE(grep.out.find("owned\xef\xbf\xbdroot again \xef\xbf\xbd" "2J"), std::string::npos) << grep.out;
  EXPECT_EQ(grep.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(grep.out.find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(grep.out.find("/etc/passwd"), std::string::npos) << grep.out;
}

// A FIFO in place of the index is not opened for reading: nothing waits.
TEST_F(ThoroughCommandTest, IndexThatIsAFifoIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(dest.File("index.tsv").c_str(), 0600), 0);
  const ProgramResult result = Run({"index", dest.Path(), "--grep", "x"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("is not a regular file"), std::string::npos) << result.err;
}

// A Word document on the disk comes back as its reader sees it, in a file
// of its own that the index names with its kind and state; its compressed
// bytes are not kept again as text runs, and --grep finds its words.
TEST_F(ThoroughCommandTest, WordDocumentComesBackInItsOwnFile) {
  const std::string docx = scratch.File("letter.docx");
  const std::string make =
      "import zipfile,sys\n"
      "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
      "z.writestr('[Content_Types].xml','<Types/>')\n"
      "z.writestr('word/document.xml','<w:document xmlns:w=\"w\"><w:body>'+''.join("
      "'<w:p><w:r><w:t>Paragraph %d of the orchard </w:t></w:r><w:r><w:t>report</w:t></w:r></w:p>' % i "
      "for i in range(40))+'</w:body></w:document>')\n"
      "z.close()\n";
  std::ofstream(scratch.File("make.py")) << make;
  ASSERT_EQ(RunProgram({"/usr/bin/python3", scratch.File("make.py"), docx}, scratch).status, 0);
  const std::string image = scratch.File("docs.img");
  const std::string note = "A short note: the orchard gate needs a new hinge, and the report is due.\n";
  WriteImage(image, 64 * 1024, {{8192, ReadFileBytes(docx)}, {32768, note}});
  const ProgramResult pass = Run({"safe", "--thorough", "--disk", "0", "--dest", dest.Path(), "--yes", image});
  ASSERT_EQ(pass.status, 0) << pass.err;
  EXPECT_NE(pass.out.find("Documents read as a reader sees them: 1 (1 docx)"), std::string::npos) << pass.out;
  const std::string text = ReadFileBytes(dest.File("text/g0000/O000000002000-docx.txt"));
  EXPECT_NE(text.find("Paragraph 0 of the orchard report\nParagraph 1 of the orchard report\n"), std::string::npos)
      << text;
  const std::string index = ReadFileBytes(dest.File("index.tsv"));
  EXPECT_NE(index.find("\tdocx\t"), std::string::npos) << index;
  EXPECT_NE(index.find("text/g0000/O000000002000-docx.txt\t0\tcomplete\tParagraph 0"), std::string::npos) << index;
  // The runs left are the note's alone: nothing of the zip's own bytes.
  std::size_t runs = 0;
  for (std::size_t at = index.find("\tplain\t"); at != std::string::npos; at = index.find("\tplain\t", at + 1)) ++runs;
  EXPECT_EQ(runs, 1u) << index;
  const ProgramResult grep = Run({"index", dest.Path(), "--grep", "paragraph 39"});
  EXPECT_EQ(grep.status, 0) << grep.err;
  EXPECT_NE(grep.out.find("O000000002000-docx.txt:40: Paragraph 39 of the orchard report"), std::string::npos)
      << grep.out;
}

TEST_F(ThoroughCommandTest, IndexOfAFolderWithoutOne) {
  const ProgramResult result = Run({"index", dest.Path()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("index.tsv"), std::string::npos) << result.err;
}

// A destination the run files cannot be written into ends the pass with
// status 1 and a message naming the file, before anything is read.
TEST_F(ThoroughCommandTest, UnwritableOutputEndsWithStatusOne) {
  const std::string image = scratch.File("bytes.img");
  WriteImage(image, 8192, {{0, "Some text on the disk, long enough to be kept as a run.\n"}});
  std::ofstream(dest.File("text")) << "a file where the folder should be";
  const ProgramResult result = Run({"safe", "--thorough", "--disk", "0", "--dest", dest.Path(), "--yes", image});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(dest.File("text") + " is a link or not a plain file or folder"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out.find("Thorough pass completed"), std::string::npos);
}

// A second thorough pass into a folder a first one is writing into ends
// with status 2 and the busy message before reading; the first goes on.
TEST_F(ThoroughCommandTest, SecondPassIntoABusyFolderIsRefused) {
  const std::string image = scratch.File("large.img");
  ASSERT_EQ(std::system(("truncate -s 64G " + image).c_str()), 0);
  const std::vector<std::string> pass = {kProgram, "safe", "--thorough", "--disk", "0", "--dest", dest.Path(), "--yes",
                                         image};
  ProgramRun first(pass, scratch);
  while (first.ErrSoFar().find("Current sector") == std::string::npos && !first.Ended())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(first.Ended()) << first.ErrSoFar();
  TempDir other;
  const ProgramResult second = RunProgram(pass, other);
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.err.find("Another recovery is writing into this folder."), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("Current sector"), std::string::npos) << second.err;
  ASSERT_EQ(::kill(first.Pid(), SIGINT), 0);
  EXPECT_EQ(first.Wait().status, 3);
  // The first pass's index: its header, nothing from the second pass.
  EXPECT_EQ(ReadFileBytes(dest.File("index.tsv")),
            "offset\tend\tsector\tenc\tkind\tbytes_out\tlines\tfile\tfile_offset\tstate\tpreview\n");
}

TEST_F(ThoroughCommandTest, InterruptIsAConfirmedStop) {
  const std::string image = scratch.File("large.img");
  ASSERT_EQ(std::system(("truncate -s 64G " + image).c_str()), 0);
  ProgramRun run({kProgram, "safe", "--thorough", "--disk", "0", "--dest", dest.Path(), "--yes", image}, scratch);
  ASSERT_TRUE(InterruptOnceUnderWay(run, "Current sector")) << run.ErrSoFar();
  const ProgramResult result = run.Wait();
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(LastLine(result.out).rfind("Thorough pass stopped. 0 text runs, 0 KB, saved in ", 0), 0u) << result.out;
}

}  // namespace
}  // namespace orlamo::testing
