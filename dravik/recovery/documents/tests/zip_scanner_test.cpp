#include "dravik/recovery/documents/zip_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dravik/recovery/documents/tests/recording_sink.h"
#include "dravik/recovery/documents/tests/zip_builder.h"

namespace orlamo::documents {
namespace {

using testing::BuildZip;
using testing::BuiltZip;
using testing::FeedInPieces;
using testing::RecordedDocument;
using testing::RecordingSink;
using testing::ZipEntry;
using L = std::vector<std::string>;

const std::size_t kPieces[] = {0, 1, 7, 512};

std::string WordXml(const std::vector<std::string> &paragraphs) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
  for (const std::string &p : paragraphs) xml += "<w:p><w:r><w:t>" + p + "</w:t></w:r></w:p>";
  return xml + "</w:body></w:document>";
}

// Paragraphs that do not repeat, so a cut stream has given out the first ones.
std::vector<std::string> ManyParagraphs(int count) {
  std::vector<std::string> paragraphs;
  std::mt19937 random(7);
  for (int i = 0; i < count; ++i) {
    std::string p = "Paragraph " + std::to_string(i) + ":";
    for (int w = 0; w < 12; ++w) p += " w" + std::to_string(random() % 100000);
    paragraphs.push_back(p);
  }
  return paragraphs;
}

std::vector<ZipEntry> Docx(const std::vector<std::string> &paragraphs) {
  return {{"[Content_Types].xml", "<Types/>"},
          {"_rels/.rels", "<Relationships/>"},
          {"word/document.xml", WordXml(paragraphs)},
          {"word/styles.xml", "<w:styles><w:style><w:name w:val=\"Normal\"/></w:style></w:styles>"},
          {"docProps/core.xml", "<cp:coreProperties><dc:title>Report</dc:title></cp:coreProperties>"}};
}

RecordingSink Scan(std::string_view bytes, std::size_t piece, std::uint64_t base = 0) {
  RecordingSink sink;
  auto scanner = MakeZipScanner(sink);
  FeedInPieces(*scanner, sink, bytes, piece, base);
  return sink;
}

struct ArchiveCase {
  const char *name;
  std::vector<ZipEntry> entries;
  DocumentKind kind;
  L lines;
};

TEST(ZipScannerTest, ReadsTheTextMembersOfEachKindInAnyPieces) {
  const ArchiveCase cases[] = {
      {"docx", Docx({"Hello", "World"}), DocumentKind::kDocx, L{"Hello", "World", "Report"}},
      {"xlsx",
       {{"xl/workbook.xml", "<workbook/>"},
        {"xl/sharedStrings.xml", "<sst><si><t>Name</t></si><si><t>Total</t></si></sst>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><c t=\"inlineStr\"><is><t>Inline</t></is></c><c><v>3</v></c></worksheet>"}},
       DocumentKind::kXlsx,
       L{"Name", "Total", "Inline"}},
      {"pptx",
       {{"ppt/presentation.xml", "<p:presentation/>"},
        {"ppt/slides/slide1.xml", "<p:sld><a:p><a:r><a:t>Slide title</a:t></a:r></a:p></p:sld>"},
        {"ppt/notesSlides/notesSlide1.xml", "<p:notes><a:p><a:r><a:t>Say this</a:t></a:r></a:p></p:notes>"}},
       DocumentKind::kPptx,
       L{"Slide title", "Say this"}},
      {"odt",
       {{"mimetype", "application/vnd.oasis.opendocument.text", false},
        {"content.xml",
         "<office:document-content><office:body><office:text><text:p>Body text</text:p>"
         "</office:text></office:body></office:document-content>"},
        {"meta.xml",
         "<office:document-meta><office:meta><dc:title>Notes</dc:title></office:meta></office:document-meta>"},
        {"META-INF/manifest.xml", "<manifest:manifest/>"}},
       DocumentKind::kOdt,
       L{"Body text", "Notes"}},
      {"ods without mimetype",
       {{"content.xml",
         "<office:document-content><office:body><office:spreadsheet><table:table><table:table-row>"
         "<table:table-cell><text:p>Cell</text:p></table:table-cell></table:table-row></table:table>"
         "</office:spreadsheet></office:body></office:document-content>"}},
       DocumentKind::kOds,
       L{"Cell"}},
      {"plain zip, stored",
       {{"notes/todo.txt", "buy milk\ncall back\n", false}, {"pic.png", "\x89PNG....", false}},
       DocumentKind::kZip,
       L{"buy milk", "call back"}},
  };
  const std::string junk = "junk before the archive PK\x03 PK PK\x03\x04 not a header";
  for (const ArchiveCase &c : cases) {
    const BuiltZip zip = BuildZip(c.entries);
    const std::uint64_t base = 5ull << 32;
    for (std::size_t piece : kPieces) {
      const RecordingSink sink = Scan(junk + zip.bytes + "trailing", piece, base);
      const auto documents = sink.Documents();
      ASSERT_EQ(documents.size(), 1u) << c.name << " in pieces of " << piece;
      const RecordedDocument &document = documents[0];
      EXPECT_EQ(document.offset, base + junk.size()) << c.name;
      EXPECT_EQ(document.lines, c.lines) << c.name << " in pieces of " << piece;
      ASSERT_TRUE(document.summary) << c.name;
      EXPECT_EQ(document.summary->kind, c.kind) << c.name;
      EXPECT_EQ(document.summary->state, DocumentState::kComplete) << c.name;
      EXPECT_EQ(document.summary->offset, base + junk.size());
      EXPECT_EQ(document.summary->end, base + junk.size() + zip.centralDirectory) << c.name;
    }
  }
}

// Every member's header and data are claimed; the central directory, which is not read, is not.
TEST(ZipScannerTest, ClaimsTheMembersBytes) {
  const BuiltZip zip = BuildZip(Docx({"Claimed"}));
  for (std::size_t piece : {0, 7}) {
    const RecordingSink sink = Scan("xx" + zip.bytes, piece);
    std::vector<bool> claimed(zip.bytes.size() + 2, false);
    for (const auto &[from, to] : sink.claims) {
      for (std::uint64_t at = from; at < to; ++at) claimed[at] = true;
    }
    for (std::size_t at = 0; at < claimed.size(); ++at) {
      const bool inMembers = at >= 2 && at < 2 + zip.centralDirectory;
      ASSERT_EQ(claimed[at], inMembers) << "byte " << at << " in pieces of " << piece;
    }
  }
}

TEST(ZipScannerTest, DataDescriptorsSignedOrNot) {
  for (auto descriptor : {ZipEntry::Descriptor::kSigned, ZipEntry::Descriptor::kUnsigned}) {
    std::vector<ZipEntry> entries = Docx({"First", "Second"});
    for (ZipEntry &entry : entries) entry.descriptor = descriptor;
    const BuiltZip zip = BuildZip(entries);
    for (std::size_t piece : kPieces) {
      const auto documents = Scan(zip.bytes, piece).Documents();
      ASSERT_EQ(documents.size(), 1u);
      EXPECT_EQ(documents[0].lines, (L{"First", "Second", "Report"})) << "pieces of " << piece;
      EXPECT_EQ(documents[0].summary->state, DocumentState::kComplete) << "pieces of " << piece;
      EXPECT_EQ(documents[0].summary->kind, DocumentKind::kDocx);
      EXPECT_EQ(documents[0].summary->end, zip.centralDirectory);
    }
  }
}

// Damage inside document.xml: the text before it is kept, the document is partial, and the members after it
// are still read.
TEST(ZipScannerTest, DamagedMembersKeepTheirTextUpToTheBreak) {
  const std::vector<std::string> paragraphs = ManyParagraphs(400);
  const BuiltZip zip = BuildZip(Docx(paragraphs));
  const std::size_t data = zip.dataOffsets[2];
  const std::size_t size = zip.dataSizes[2];
  struct DamageCase {
    const char *name;
    std::string bytes;
    bool laterMembersRead;
  };
  std::string flipped = zip.bytes;
  for (std::size_t at = data + size / 2; at < data + size / 2 + 16; ++at) flipped[at] = static_cast<char>(~flipped[at]);
  std::string oneByte = zip.bytes;
  oneByte[data + size / 2] = static_cast<char>(oneByte[data + size / 2] ^ 0x10);
  const DamageCase cases[] = {
      {"cut", zip.bytes.substr(0, data + size / 2), false},
      {"flipped stretch", flipped, true},
      {"one byte", oneByte, true},
  };
  for (const DamageCase &c : cases) {
    for (std::size_t piece : {0, 1, 512}) {
      const auto documents = Scan(c.bytes, piece).Documents();
      ASSERT_EQ(documents.size(), 1u) << c.name;
      const RecordedDocument &document = documents[0];
      EXPECT_EQ(document.summary->state, DocumentState::kPartial) << c.name << " in pieces of " << piece;
      ASSERT_GE(document.lines.size(), 20u) << c.name;
      EXPECT_EQ(document.lines[0], paragraphs[0]);
      EXPECT_EQ(document.lines[19], paragraphs[19]);
      const bool titleRead = document.lines.back() == "Report";
      EXPECT_EQ(titleRead, c.laterMembersRead) << c.name;
    }
  }
}

// A hole (a chunk that does not follow the last) breaks the member under way: its text up to the hole stays.
// When the archive's next member then sits where the broken one's size says, the document goes on with it.
TEST(ZipScannerTest, AHoleBreaksTheMemberUnderWay) {
  const std::vector<std::string> paragraphs = ManyParagraphs(400);
  const BuiltZip zip = BuildZip(Docx(paragraphs));
  const std::size_t holeAt = zip.dataOffsets[2] + zip.dataSizes[2] / 2;
  struct HoleCase {
    const char *name;
    std::size_t resume;  // where reading goes on after the hole
    std::size_t documents;
    bool goesOn;  // the later members' text is in the broken member's document
    std::size_t end;
  };
  const HoleCase cases[] = {{"inside the member", holeAt + 4096, 1, true, zip.centralDirectory},
                            {"past the next header", zip.headerOffsets[3] + 10, 2, false, holeAt}};
  for (const HoleCase &c : cases) {
    RecordingSink sink;
    auto scanner = MakeZipScanner(sink);
    FeedInPieces(*scanner, sink, std::string_view(zip.bytes).substr(0, holeAt), 512, 0, false);
    FeedInPieces(*scanner, sink, std::string_view(zip.bytes).substr(c.resume), 512, c.resume);
    const auto documents = sink.Documents();
    ASSERT_EQ(documents.size(), c.documents) << c.name;
    EXPECT_EQ(documents[0].summary->state, DocumentState::kPartial) << c.name;
    ASSERT_GE(documents[0].lines.size(), 20u);
    EXPECT_EQ(documents[0].lines[0], paragraphs[0]);
    EXPECT_LT(documents[0].lines.size(), paragraphs.size());
    EXPECT_EQ(documents[0].lines.back() == "Report", c.goesOn) << c.name;
    EXPECT_EQ(documents[0].summary->end, c.end) << c.name;
  }
}

// Two archives, one right after the other's end, and one after a gap: three documents.
TEST(ZipScannerTest, ArchivesEndAtTheCentralDirectoryOrAGap) {
  const BuiltZip first = BuildZip(Docx({"one"}));
  std::vector<ZipEntry> secondEntries = Docx({"two"});
  const BuiltZip second = BuildZip(secondEntries);
  // Members of one archive that follow each other with something between them are not one document.
  std::vector<ZipEntry> thirdEntries = {{"a.txt", "alpha\n"}};
  const BuiltZip third = BuildZip(thirdEntries);
  const BuiltZip fourth = BuildZip({{"b.txt", "beta\n"}});
  const std::string thirdMembers = third.bytes.substr(0, third.centralDirectory);
  const std::string fourthMembers = fourth.bytes.substr(0, fourth.centralDirectory);
  const std::string disk = first.bytes + second.bytes + thirdMembers + std::string(100, 'x') + fourthMembers;
  for (std::size_t piece : kPieces) {
    const auto documents = Scan(disk, piece).Documents();
    ASSERT_EQ(documents.size(), 4u) << "pieces of " << piece;
    EXPECT_EQ(documents[0].lines, (L{"one", "Report"}));
    EXPECT_EQ(documents[1].offset, first.bytes.size());
    EXPECT_EQ(documents[1].lines, (L{"two", "Report"}));
    EXPECT_EQ(documents[2].lines, L{"alpha"});
    EXPECT_EQ(documents[2].summary->end, first.bytes.size() + second.bytes.size() + thirdMembers.size());
    EXPECT_EQ(documents[3].lines, L{"beta"});
    for (const RecordedDocument &document : documents) {
      EXPECT_EQ(document.summary->state, DocumentState::kComplete);
    }
  }
}

// A member that inflates far past any text (here 1000:1) is cut at 100 times its compressed size; the scanner
// goes on to the next archive.
TEST(ZipScannerTest, ABombIsCapped) {
  const std::string huge = "<w:document><w:body><w:p><w:r><w:t>" + std::string(64u << 20, 'a');
  for (auto descriptor : {ZipEntry::Descriptor::kNone, ZipEntry::Descriptor::kSigned}) {
    ZipEntry bomb{"word/document.xml", huge};
    bomb.descriptor = descriptor;
    const BuiltZip zip = BuildZip({bomb});
    const BuiltZip after = BuildZip({{"after.txt", "still here\n"}});
    RecordingSink sink;
    sink.keepLines = false;
    auto scanner = MakeZipScanner(sink);
    FeedInPieces(*scanner, sink, zip.bytes + after.bytes, 65536);
    ASSERT_EQ(sink.order.size(), 2u);
    const RecordedDocument &document = sink.documents[sink.order[0]];
    EXPECT_EQ(document.summary->state, DocumentState::kPartial);
    EXPECT_GT(document.lineBytes, 0u);
    EXPECT_LE(document.lineBytes, std::max<std::uint64_t>(1u << 20, 100 * zip.dataSizes[0]));
    EXPECT_LT(document.lineBytes, huge.size() / 4);
    EXPECT_EQ(sink.documents[sink.order[1]].lineBytes, std::string("still here").size());
  }
}

// Members that are not read (encrypted, another method, a stored member of unknown size) are passed over by
// their sizes; the text members around them are read.
TEST(ZipScannerTest, UnreadableMembersArePassedOver) {
  BuiltZip zip = BuildZip({{"a.txt", "first\n"}, {"secret.txt", "hidden text\n", false}, {"b.txt", "second\n"}});
  const std::size_t flags = zip.headerOffsets[1] + 6;
  zip.bytes[flags] = static_cast<char>(zip.bytes[flags] | 1);  // encrypted
  for (std::size_t piece : {0, 1}) {
    const auto documents = Scan(zip.bytes, piece).Documents();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].lines, (L{"first", "second"}));
    EXPECT_EQ(documents[0].summary->state, DocumentState::kComplete);
  }
}

// A header whose name holds a NUL or whose fields are impossible is not one; a real header inside its bytes is
// still found.
TEST(ZipScannerTest, FalseHeadersAreLookedThrough) {
  const BuiltZip zip = BuildZip({{"x.txt", "real\n"}});
  std::string falseHeader("PK\x03\x04\x14\x00\x00\x00\x00\x00", 10);
  falseHeader += std::string(16, '\0');
  falseHeader += std::string("\x05\x00\x00\x00", 4);  // a five-byte name
  const std::string disk =
      falseHeader + std::string("ab\0", 3) + zip.bytes;  // the NUL, then the real archive inside the name's bytes
  for (std::size_t piece : kPieces) {
    const auto documents = Scan(disk, piece).Documents();
    ASSERT_EQ(documents.size(), 1u) << piece;
    EXPECT_EQ(documents[0].offset, falseHeader.size() + 3);
    EXPECT_EQ(documents[0].lines, L{"real"});
  }
}

// False headers, each named by the bytes of the next and a NUL, nested a thousand deep: the archive after them
// is still found.
TEST(ZipScannerTest, DeeplyNestedFalseHeadersAreBounded) {
  std::string nest;
  for (int level = 0; level < 1000; ++level) {
    std::string header("PK\x03\x04\x14\x00\x00\x00\x00\x00", 10);
    header += std::string(16, '\0');
    testing::PutLe16(header, static_cast<std::uint32_t>(nest.size() + 1));
    testing::PutLe16(header, 0);
    nest = header + nest + std::string(1, '\0');
  }
  const BuiltZip zip = BuildZip({{"x.txt", "after the nest\n"}});
  for (std::size_t piece : {0, 4096}) {
    const auto documents = Scan(nest + zip.bytes, piece).Documents();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].offset, nest.size());
    EXPECT_EQ(documents[0].lines, L{"after the nest"});
  }
}

}  // namespace
}  // namespace orlamo::documents

namespace orlamo::documents {
namespace {

// A docx whose document.xml data was stored in two fragments: the first ends at a cluster boundary, other
// clusters (noise, another file's text, another archive) lie between, and the rest starts at a later boundary.
struct SplitLayout {
  std::string disk;
  std::vector<std::string> paragraphs;
  std::uint64_t zipStart = 0;
  std::uint64_t fragmentEnd = 0;  // disk offset where the first fragment ends
  std::uint64_t continuation = 0;
  std::uint64_t membersEnd = 0;  // disk offset of the moved archive's central directory
};

SplitLayout MakeSplitLayout(const std::string &between, bool withContinuation) {
  SplitLayout layout;
  layout.paragraphs = ManyParagraphs(1500);
  const BuiltZip zip = BuildZip(Docx(layout.paragraphs));
  layout.zipStart = 8192 + 300;
  const std::uint64_t middle = layout.zipStart + zip.dataOffsets[2] + zip.dataSizes[2] / 2;
  layout.fragmentEnd = (middle + 4095) / 4096 * 4096;
  const std::size_t cut = layout.fragmentEnd - layout.zipStart;
  std::string gap = between;
  gap.resize((gap.size() + 4095) / 4096 * 4096, 'z');
  layout.disk = std::string(layout.zipStart, 'j') + zip.bytes.substr(0, cut) + gap;
  layout.continuation = layout.disk.size();
  if (withContinuation) layout.disk += zip.bytes.substr(cut);
  layout.membersEnd = layout.continuation + (zip.centralDirectory - cut);
  return layout;
}

std::string Between() {
  std::mt19937 random(5);
  std::string noise(3 * 4096, '\0');
  for (char &c : noise) c = static_cast<char>(random());
  std::string text;
  while (text.size() < 4096) text += "<w:p><w:r><w:t>another file's words</w:t></w:r></w:p>\n";
  return noise + std::string(4096, '\0') + text.substr(0, 4096) + BuildZip({{"other.txt", "other archive\n"}}).bytes;
}

TEST(ZipScannerTest, ASplitMemberIsJoinedAtALaterCluster) {
  const SplitLayout layout = MakeSplitLayout(Between(), true);
  std::vector<std::string> expected = layout.paragraphs;
  expected.push_back("Report");
  for (std::size_t piece : {0, 7, 512, 4096, 65536}) {
    const auto documents = Scan(layout.disk, piece).Documents();
    ASSERT_EQ(documents.size(), 2u) << "pieces of " << piece;
    const RecordedDocument &joined = documents[0];
    EXPECT_EQ(joined.offset, layout.zipStart);
    EXPECT_EQ(joined.lines, expected) << "pieces of " << piece;
    ASSERT_TRUE(joined.summary);
    EXPECT_EQ(joined.summary->state, DocumentState::kReassembled) << "pieces of " << piece;
    EXPECT_EQ(joined.summary->kind, DocumentKind::kDocx);
    EXPECT_EQ(joined.summary->end, layout.membersEnd);
    // The archive in the gap was read while the split one waited.
    EXPECT_EQ(documents[1].lines, L{"other archive"});
    EXPECT_EQ(documents[1].summary->state, DocumentState::kComplete);
  }
}

// The first fragment followed by a hole of unreadable sectors; the rest lies further on.
TEST(ZipScannerTest, ASplitMemberIsJoinedAcrossAHole) {
  const SplitLayout layout = MakeSplitLayout(std::string(8 * 4096, '\0'), true);
  for (std::size_t piece : {512, 4096}) {
    RecordingSink sink;
    auto scanner = MakeZipScanner(sink);
    const std::string_view disk = layout.disk;
    FeedInPieces(*scanner, sink, disk.substr(0, layout.fragmentEnd), piece, 0, false);
    const std::uint64_t after = layout.fragmentEnd + 2 * 4096;
    FeedInPieces(*scanner, sink, disk.substr(after), piece, after);
    const auto documents = sink.Documents();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].summary->state, DocumentState::kReassembled);
    EXPECT_EQ(documents[0].lines.size(), layout.paragraphs.size() + 1);
    EXPECT_EQ(documents[0].lines.back(), "Report");
  }
}

// Without its continuation the member keeps its text up to the break and its document ends partial; only the
// window's end or the disk's end gives up the search.
TEST(ZipScannerTest, ASplitMemberWithoutItsContinuationStaysPartial) {
  const SplitLayout layout = MakeSplitLayout(Between(), false);
  for (std::size_t piece : {0, 4096}) {
    const auto documents = Scan(layout.disk, piece).Documents();
    ASSERT_EQ(documents.size(), 2u);
    const RecordedDocument &broken = documents[0];
    ASSERT_TRUE(broken.summary);
    EXPECT_EQ(broken.summary->state, DocumentState::kPartial);
    ASSERT_GE(broken.lines.size(), 100u);
    EXPECT_EQ(broken.lines[0], layout.paragraphs[0]);
    EXPECT_EQ(broken.lines[99], layout.paragraphs[99]);
    EXPECT_LT(broken.lines.size(), layout.paragraphs.size());
  }
}

}  // namespace
}  // namespace orlamo::documents
