/*
 * Drives the scanner from MakePdfScanner over bytes built in memory or read from fixture files,
 * and checks what it reports to a DocumentSink. RecordingSink stores each document's lines, end
 * summary and every claimed range, and checks the sink's rules as events arrive. FeedAll hands the
 * bytes over in chunks at absolute offsets, can leave out a hole, then calls Finish and expects
 * every document ended. PdfBuilder writes small PDFs object by object, deflating stream data by
 * default. The tests cover real files, chunk sizes, cuts, holes, fonts, filters, inflation caps
 * and where one document ends and the next begins.
 */
#include "dravik/recovery/documents/pdf_scanner.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dravik/recovery/documents/pdf_line.h"

namespace orlamo::documents {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// One recorded document: its start offset from DocumentStarted, its lines in order, whether
// DocumentEnded came, and the summary it gave.
struct Document {
  std::uint64_t offset = 0;
  Lines lines;
  bool ended = false;
  DocumentSummary summary;
};

class RecordingSink : public DocumentSink {
 public:
  // The index into documents serves as the DocumentId, so later events find their record; every
  // document started must be a PDF.
  DocumentId DocumentStarted(std::uint64_t offset, DocumentKind kind) override {
    EXPECT_EQ(kind, DocumentKind::kPdf);
    documents.push_back({offset, {}, false, {}});
    return documents.size() - 1;
  }
  // ASSERT_LT returns from the call on an unknown id before it is used as an index. The
  // CleanPdfLine check requires each line to be already clean, so cleaning it again changes
  // nothing.
  void DocumentLine(DocumentId id, std::string_view line) override {
    ASSERT_LT(id, documents.size());
    EXPECT_FALSE(documents[id].ended);
    EXPECT_EQ(CleanPdfLine(line), line);
    EXPECT_FALSE(line.empty());
    documents[id].lines.emplace_back(line);
  }
  // A second end for the same id fails the ended check.
  void DocumentEnded(DocumentId id, const DocumentSummary &summary) override {
    ASSERT_LT(id, documents.size());
    EXPECT_FALSE(documents[id].ended);
    documents[id].ended = true;
    documents[id].summary = summary;
  }
  // A claim must be non-empty, lie within the bytes fed so far and start at or after the end of
  // the previous claim, so claims never overlap or go back.
  void Claimed(std::uint64_t from, std::uint64_t to) override {
    EXPECT_LT(from, to);
    EXPECT_LE(to, fedTo);
    EXPECT_GE(from, claimedTo);
    claimedTo = to;
    claims.emplace_back(from, to);
  }

  std::vector<Document> documents;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> claims;
  // End of the last claim, kept for the ordering check.
  std::uint64_t claimedTo = 0;
  // End offset of the bytes handed to Feed so far; FeedAll sets it before each Feed so claims made
  // during that call can be checked.
  std::uint64_t fedTo = 0;
};

// Feeds `bytes` from `offset` in chunks of `chunk` (0: whole), leaving out
// [holeFrom, holeTo) as unreadable.
void FeedAll(DocumentScanner &scanner, RecordingSink &sink, const Bytes &bytes, std::size_t chunk,
             std::uint64_t offset = 0, std::size_t holeFrom = 0, std::size_t holeTo = 0) {
  // A chunk of 0 means one Feed of everything.
  if (chunk == 0) chunk = bytes.size();
  for (std::size_t pos = 0; pos < bytes.size();) {
    // The chunk before the hole is trimmed to end at holeFrom, so pos always lands on it. With
    // holeFrom 10 and chunk 7 the feeds are [0,7) and [7,10), then pos jumps to holeTo. With the
    // default 0 and 0 nothing is skipped.
    if (pos == holeFrom && holeTo > holeFrom) pos = holeTo;
    std::size_t size = std::min(chunk, bytes.size() - pos);
    if (pos < holeFrom) size = std::min(size, holeFrom - pos);
    sink.fedTo = offset + pos + size;
    // Offsets are absolute, so after a hole the next Feed starts past a gap; that jump is all the
    // scanner sees of the hole.
    scanner.Feed(offset + pos, std::span(bytes).subspan(pos, size));
    pos += size;
  }
  scanner.Finish();
  // After Finish every started document must have been ended.
  for (const Document &document : sink.documents) EXPECT_TRUE(document.ended);
}

RecordingSink Scan(const Bytes &bytes, std::size_t chunk = 0, std::size_t holeFrom = 0, std::size_t holeTo = 0) {
  RecordingSink sink;
  std::unique_ptr<DocumentScanner> scanner = MakePdfScanner(sink);
  FeedAll(*scanner, sink, bytes, chunk, 0, holeFrom, holeTo);
  return sink;
}

Bytes ReadFixture(const std::string &name) {
  // DOCUMENTS_FIXTURES is the folder prefix defined for the build; a file that cannot be opened
  // fails here and yields no bytes.
  std::ifstream file(std::string(DOCUMENTS_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// On a miss the failure is recorded and bytes.size() is returned.
std::size_t Find(const Bytes &bytes, std::string_view what) {
  const auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
  EXPECT_NE(at, bytes.end()) << what;
  return static_cast<std::size_t>(at - bytes.begin());
}

// compressBound gives the largest output compress2 can need; size is then cut to what it wrote.
// compress2 writes the zlib format that /FlateDecode streams hold.
std::string Deflate(std::string_view data, int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
            static_cast<uLong>(data.size()), level);
  out.resize(size);
  return out;
}

// A PDF made of the objects given, in that order on the disk.
class PdfBuilder {
 public:
  // Writes "N 0 obj", the body and endobj; generation is always 0.
  PdfBuilder &Object(int number, std::string_view body) {
    text_ += std::to_string(number) + " 0 obj\n" + std::string(body) + "\nendobj\n";
    return *this;
  }
  // /Length counts the stored bytes, after deflating, and not the newline written before
  // endstream. extra goes into the dictionary as given, so with deflate off it can name a filter
  // that the data is not really in.
  PdfBuilder &Stream(int number, std::string_view data, std::string_view extra = "", bool deflate = true) {
    const std::string stored = deflate ? Deflate(data) : std::string(data);
    text_ += std::to_string(number) + " 0 obj\n<< /Length " + std::to_string(stored.size()) +
             (deflate ? " /Filter /FlateDecode " : " ") + std::string(extra) + " >>\nstream\n" + stored +
             "\nendstream\nendobj\n";
    return *this;
  }
  PdfBuilder &Raw(std::string_view text) {
    text_ += text;
    return *this;
  }
  // The trailer and startxref carry fixed values and no cross-reference table is written.
  Bytes Finish() const { return ToBytes(text_ + "trailer\n<< /Size 9 >>\nstartxref\n0\n%%EOF\n"); }

 private:
  // The header line, then a comment line of bytes above 0x7F, as PDF writers put after the header.
  std::string text_ = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
};

struct FixtureCase {
  std::string file;
  Lines lines;
};

// Built once; later tests index it, and entry 3 (reportlab.pdf) with its three lines is used by
// the cut and hole tests.
const std::vector<FixtureCase> &Fixtures() {
  static const std::vector<FixtureCase> cases = {
      {"ghostscript_groff.pdf",
       {"The caf\xC3\xA9 opened on M\xC3\xBCndays.", "Prices rose by 5\xE2\x82\xAC this year.", "-2-",
        "Second page: na\xC3\xAFve fa\xC3\xA7"
        "ade r\xC3\xA9sum\xC3\xA9."}},
      {"cairo.pdf",
       {"Gr\xC3\xBC\xC3\x9F"
        "e aus Bra\xC8\x99ov",
        "Pre\xC8\x9B: 12 \xE2\x82\xAC pe zi", "Second page, caf\xC3\xA9 cr\xC3\xA8me"}},
      {"qpdf_object_streams.pdf",
       {"Gr\xC3\xBC\xC3\x9F"
        "e aus Bra\xC8\x99ov",
        "Pre\xC8\x9B: 12 \xE2\x82\xAC pe zi", "Second page, caf\xC3\xA9 cr\xC3\xA8me"}},
      {"reportlab.pdf",
       {"D\xC3\xA9j\xC3\xA0 vu \xE2\x80\x93 \xE2\x80\x9Cquoted\xE2\x80\x9D text\xE2\x80\xA6",
        "\xC5\x92uvre: 30 \xE2\x82\xAC \xE2\x80\xB0 fianc\xC3\xA9",
        "\xC3\x84rger \xC3\xBC"
        "ber Stra\xC3\x9F"
        "e"}},
  };
  return cases;
}

TEST(PdfScannerTest, RealDocumentsReadAsTheirReaderShowsThem) {
  for (const FixtureCase &fixture : Fixtures()) {
    const Bytes bytes = ReadFixture(fixture.file);
    const RecordingSink sink = Scan(bytes);
    ASSERT_EQ(sink.documents.size(), 1u) << fixture.file;
    const Document &document = sink.documents[0];
    EXPECT_EQ(document.lines, fixture.lines) << fixture.file;
    EXPECT_EQ(document.offset, 0u);
    EXPECT_EQ(document.summary.state, DocumentState::kComplete) << fixture.file;
    EXPECT_FALSE(document.summary.glyphsUnmapped) << fixture.file;
    // It ends at its %%EOF, the line end after it aside.
    EXPECT_EQ(document.summary.end, Find(bytes, "%%EOF") + 5) << fixture.file;
    // Syntax and the streams that decoded whole or ended where their
    // /Length says are claimed, within the document; a font program whose
    // length is only given by reference is not, as it could hold another
    // file's clusters in a fragmented document.
    std::uint64_t claimed = 0;
    // A claim may reach one byte past the end, the line end after %%EOF; at least a third of the
    // file must be claimed in all.
    for (const auto &[from, to] : sink.claims) {
      claimed += to - from;
      EXPECT_LE(to, document.summary.end + 1) << fixture.file;
    }
    EXPECT_GE(claimed * 3, bytes.size()) << fixture.file;
  }
}

// Reduces a whole run to one string, so runs with different chunk sizes compare in one check and a
// failure prints readably.
std::string Describe(const RecordingSink &sink) {
  std::string out;
  for (const Document &document : sink.documents) {
    out += "doc@" + std::to_string(document.offset) + "-" + std::to_string(document.summary.end) + " " +
           std::string(StateName(document.summary.state)) + (document.summary.glyphsUnmapped ? " unmapped" : "") + "\n";
    for (const std::string &line : document.lines) out += "  " + line + "\n";
  }
  std::uint64_t claimed = 0;
  for (const auto &[from, to] : sink.claims) claimed += to - from;
  return out + "claimed " + std::to_string(claimed) + "\n";
}

// Signatures, tokens and stream data straddle chunks of any size.
TEST(PdfScannerTest, ChunkSizesDoNotChangeTheResult) {
  for (const FixtureCase &fixture : Fixtures()) {
    // "%PD" just before the real header is a false start of the signature, so the real document
    // must still be found at 1003 (1000 + 3).
    Bytes bytes = ToBytes(std::string(1000, 'x') + "%PD");
    const Bytes pdf = ReadFixture(fixture.file);
    bytes.insert(bytes.end(), pdf.begin(), pdf.end());
    bytes.insert(bytes.end(), 3000, '\0');
    const std::string whole = Describe(Scan(bytes));
    EXPECT_NE(whole.find("doc@1003-"), std::string::npos) << whole;
    EXPECT_NE(whole.find(fixture.lines.back()), std::string::npos) << whole;
    // Chunks of 1, 7 and 512 bytes must give the very same documents, lines, ends and claimed
    // total as one Feed.
    for (std::size_t chunk : {1, 7, 512})
      EXPECT_EQ(Describe(Scan(bytes, chunk)), whole) << fixture.file << " " << chunk;
  }
}

// Fonts before the page on the disk (page 1, then the cut): the text before
// the cut is read, and the document is partial.
TEST(PdfScannerTest, CutDocumentGivesThePagesBeforeTheCut) {
  Bytes bytes = ReadFixture("reportlab.pdf");
  // Keeps the newline and "10 0 ", cutting object 10's header before its obj keyword.
  bytes.resize(Find(bytes, "\n10 0 obj") + 6);
  const RecordingSink sink = Scan(bytes);
  ASSERT_EQ(sink.documents.size(), 1u);
  EXPECT_EQ(sink.documents[0].lines, (Lines{Fixtures()[3].lines[0], Fixtures()[3].lines[1]}));
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
  EXPECT_LE(sink.documents[0].summary.end, bytes.size());
}

// A hole between the two pages' content: the pages on either side come
// back, the second as a document of its own that starts at its first whole
// object (its fonts lost with the first part: read as WinAnsi).
TEST(PdfScannerTest, HoleInTheMiddleSplitsTheDocument) {
  const Bytes bytes = ReadFixture("reportlab.pdf");
  const std::size_t holeFrom = Find(bytes, "\n10 0 obj");
  for (std::size_t chunk : {0, 7}) {
    // A one-byte hole on the newline before object 10, fed whole and in chunks of 7; the first
    // part ends at the hole and the second starts right after it, at "10 0 obj".
    const RecordingSink sink = Scan(bytes, chunk, holeFrom, holeFrom + 1);
    ASSERT_EQ(sink.documents.size(), 2u) << Describe(sink);
    EXPECT_EQ(sink.documents[0].lines, (Lines{Fixtures()[3].lines[0], Fixtures()[3].lines[1]}));
    EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
    EXPECT_EQ(sink.documents[0].summary.end, holeFrom);
    EXPECT_EQ(sink.documents[1].offset, holeFrom + 1);
    EXPECT_EQ(sink.documents[1].lines, (Lines{Fixtures()[3].lines[2]}));
    EXPECT_EQ(sink.documents[1].summary.state, DocumentState::kPartial);
  }
}

// A page whose content is object 4 and whose fonts F1 and F2 are objects 5 and 6.
constexpr std::string_view kPage = "<< /Type /Page /Contents 4 0 R /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>";
constexpr std::string_view kType0 = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H %s>>";

// Puts the given entry where the "%s" marker stands; an empty string simply removes the marker.
std::string Type0(std::string_view toUnicode) {
  std::string font(kType0);
  font.replace(font.find("%s"), 2, toUnicode);
  return font;
}

// The range maps 0030, 0031 and 0032 to consecutive code points from 0061; the two bfchar entries
// map 0024 and 0025 on their own.
constexpr std::string_view kCmap =
    "begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange "
    "2 beginbfchar <0024> <0219> <0025> <D83DDE00> endbfchar 1 beginbfrange <0030> <0032> <0061> endbfrange endcmap";

// The font and its map come after the page that uses them on the disk.
TEST(PdfScannerTest, CompositeFontResolvedAtTheDocumentsEnd) {
  // <0030003100240032> reads through the range and bfchar entries as a, b, the code 0219 and c. In
  // font 6 the octal \351 is code 233, which /Differences sets to scommaaccent, so the second line
  // ends in that glyph and not in WinAnsi's.
  const Bytes bytes =
      PdfBuilder()
          .Object(3, kPage)
          .Stream(4, "BT /F1 12 Tf <0030003100240032> Tj ET BT /F2 10 Tf 0 -20 Td (caf\\351) Tj ET")
          .Object(5, Type0("/ToUnicode 7 0 R "))
          .Object(6, "<< /Type /Font /Subtype /Type1 /Encoding << /Differences [233 /scommaaccent] >> >>")
          .Stream(7, kCmap)
          .Finish();
  const RecordingSink sink = Scan(bytes);
  ASSERT_EQ(sink.documents.size(), 1u);
  EXPECT_EQ(sink.documents[0].lines, (Lines{"ab\xC8\x99"
                                            "c",
                                            "caf\xC8\x99"}));
  EXPECT_FALSE(sink.documents[0].summary.glyphsUnmapped);
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kComplete);
}

// Glyph numbers are never written as text.
TEST(PdfScannerTest, CompositeFontWithoutItsMapIsLeftOut) {
  // F1 is a Type0 font shown with glyph codes: without its map, with its map pointing at object 9
  // that is never written, and with font 5 missing. In each case only the F2 text is kept and the
  // summary flags unmapped glyphs.
  const std::string content = "BT /F1 12 Tf <00310032003300340035> Tj ET BT /F2 12 Tf 0 -20 Td (plain) Tj ET";
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"no ToUnicode", PdfBuilder().Object(3, kPage).Stream(4, content).Object(5, Type0("")).Finish()},
      {"its map lost", PdfBuilder().Object(3, kPage).Stream(4, content).Object(5, Type0("/ToUnicode 9 0 R ")).Finish()},
      {"no font at all", PdfBuilder().Object(3, kPage).Stream(4, content).Finish()},
  };
  for (const auto &[name, bytes] : cases) {
    const RecordingSink sink = Scan(bytes);
    ASSERT_EQ(sink.documents.size(), 1u) << name;
    EXPECT_EQ(sink.documents[0].lines, (Lines{"plain"})) << name;
    EXPECT_TRUE(sink.documents[0].summary.glyphsUnmapped) << name;
  }
}

TEST(PdfScannerTest, StreamsThatHoldNoText) {
  // The image, predictor, LZW and DCT streams give no lines. Object 5 is not deflated, so its text
  // is read as is. Objects 6 and 7 give /Length by a reference that is never written and are still
  // read up to their endstream, after \r\n line ends.
  const Bytes bytes =
      PdfBuilder()
          .Stream(1, "BT (image) Tj ET", "/Type /XObject /Subtype /Image")
          .Stream(2, "BT (predicted) Tj ET", "/DecodeParms << /Predictor 12 >>")
          .Stream(3, "BT (other filter) Tj ET", "/Filter /LZWDecode", false)
          .Raw("4 0 obj\n<< /Length 16 /Filter /DCTDecode >>\nstream\nBT (jpeg) Tj ET endstream\nendobj\n")
          .Stream(5, "BT (endstream) Tj ET", "", false)
          .Raw("6 0 obj\n<< /Length 9 0 R /Filter /FlateDecode >>\nstream\n" +
               Deflate("BT (found by endstream) Tj ET") + "\r\nendstream\nendobj\n")
          .Raw("7 0 obj\n<< /Length 8 0 R >>\nstream\r\nBT (raw, no length) Tj ET\r\nendstream\nendobj\n")
          .Finish();
  const RecordingSink sink = Scan(bytes);
  ASSERT_EQ(sink.documents.size(), 1u);
  EXPECT_EQ(sink.documents[0].lines, (Lines{"endstream", "found by endstream", "raw, no length"}));
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kComplete);
}

// 16 MiB of zeros in about 16 KiB: inflating stops at the cap, the text
// before it stays, and the document is marked partial.
TEST(PdfScannerTest, DeflateBombIsCapped) {
  // 16 MiB of spaces between the two texts deflate to under 64 KiB; the inflation cap stops before
  // the second text, and the document is partial.
  std::string content = "BT (before the bomb) Tj ET\n";
  content += std::string(16u << 20, ' ');
  content += "BT (past the cap) Tj ET";
  const Bytes bytes = PdfBuilder().Stream(4, content).Finish();
  ASSERT_LT(bytes.size(), 64u * 1024);
  const RecordingSink sink = Scan(bytes, 4096);
  ASSERT_EQ(sink.documents.size(), 1u);
  EXPECT_EQ(sink.documents[0].lines, (Lines{"before the bomb"}));
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
}

// Up to 100:1 is page content as producers write it: all of it is read.
TEST(PdfScannerTest, WellCompressedContentUnderTheRatioIsRead) {
  // A fixed seed keeps the content the same on every run.
  std::string content;
  std::mt19937 random(7);
  for (int i = 0; i < 60000; ++i) content += "BT 0 -" + std::to_string(random() % 100000) + " Td (w) Tj ET\n";
  content += "BT (last) Tj ET";
  const std::string stored = Deflate(content, 9);
  ASSERT_GT(content.size(), 1u << 20);
  // More than 1 MiB of content at level 9 stays under 100:1, so it must be read to the last line
  // and the document is complete.
  ASSERT_LT(content.size(), stored.size() * 100);
  const RecordingSink sink = Scan(PdfBuilder().Stream(4, content).Finish(), 65536);
  ASSERT_EQ(sink.documents.size(), 1u);
  ASSERT_FALSE(sink.documents[0].lines.empty());
  EXPECT_EQ(sink.documents[0].lines.back(), "last");
  EXPECT_GT(sink.documents[0].lines.size(), 50000u);
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kComplete);
}

TEST(PdfScannerTest, WhereDocumentsEnd) {
  const Bytes first = PdfBuilder().Stream(4, "BT (one) Tj ET").Finish();
  // An incremental update after the first %%EOF: its object and its own %%EOF belong to the first
  // document, which gives "one" and "two".
  const Bytes update =
      ToBytes("5 0 obj\n<< /Length 15 >>\nstream\nBT (two) Tj ET\nendstream\nendobj\nstartxref\n9\n%%EOF\n");
  const Bytes second = PdfBuilder().Stream(4, "BT (three) Tj ET").Finish();
  Bytes bytes = first;
  bytes.insert(bytes.end(), update.begin(), update.end());
  const std::size_t secondAt = bytes.size();
  bytes.insert(bytes.end(), second.begin(), second.end());
  // Long past the last %%EOF: an object there belongs to no document.
  bytes.insert(bytes.end(), 200000, ' ');
  const Bytes stray = ToBytes("9 0 obj\n<< /Length 16 >>\nstream\nBT (stray) Tj ET\nendstream\nendobj\n");
  bytes.insert(bytes.end(), stray.begin(), stray.end());
  const RecordingSink sink = Scan(bytes);
  ASSERT_EQ(sink.documents.size(), 2u) << Describe(sink);
  EXPECT_EQ(sink.documents[0].lines, (Lines{"one", "two"}));
  // The first document ends just past its last %%EOF, on the newline before the second header.
  EXPECT_EQ(sink.documents[0].summary.end, secondAt - 1);
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kComplete);
  EXPECT_EQ(sink.documents[1].offset, secondAt);
  EXPECT_EQ(sink.documents[1].lines, (Lines{"three"}));
  EXPECT_EQ(sink.documents[1].summary.state, DocumentState::kComplete);
}

// "%PDF-" in a text about PDF files, with no object after it, is no document.
TEST(PdfScannerTest, HeaderWithoutObjectsIsNoDocument) {
  // The first header is followed by more than 1 MiB with no object, so it starts no document.
  Bytes bytes = ToBytes("A file starts with %PDF-1.7 and then its objects.\n");
  bytes.insert(bytes.end(), (1u << 20) + 10, 'x');
  const Bytes real = PdfBuilder().Stream(4, "BT (real) Tj ET").Finish();
  bytes.insert(bytes.end(), real.begin(), real.end());
  const RecordingSink sink = Scan(bytes, 4096);
  ASSERT_EQ(sink.documents.size(), 1u) << Describe(sink);
  EXPECT_EQ(sink.documents[0].lines, (Lines{"real"}));
  ASSERT_FALSE(sink.claims.empty());
  // Nothing is claimed before the real document; its first claim starts at its offset.
  EXPECT_EQ(sink.claims.front().first, sink.documents[0].offset);
}

// No %%EOF, and no syntax for over a MiB: the document ends after its last
// object, and the object beyond is not its.
TEST(PdfScannerTest, LongStretchWithoutSyntaxEndsTheDocument) {
  Bytes bytes = ToBytes("%PDF-1.4\n1 0 obj\n<< /Length 14 >>\nstream\nBT (one) Tj ET\nendstream\nendobj\n");
  // The final newline after endobj; the document is expected to end there.
  const std::size_t lastSyntax = bytes.size() - 1;
  bytes.insert(bytes.end(), (1u << 20) + 100, 'z');
  const Bytes later = ToBytes("2 0 obj\n<< /Length 16 >>\nstream\nBT (later) Tj ET\nendstream\nendobj\n");
  bytes.insert(bytes.end(), later.begin(), later.end());
  // After more than 1 MiB of filler the later object is not joined to the document, and no %%EOF
  // leaves it partial.
  const RecordingSink sink = Scan(bytes, 100000);
  ASSERT_EQ(sink.documents.size(), 1u);
  EXPECT_EQ(sink.documents[0].lines, (Lines{"one"}));
  EXPECT_EQ(sink.documents[0].summary.end, lastSyntax);
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
}

// A stream cut by a hole gives what inflated before it.
TEST(PdfScannerTest, StreamCutByAHoleGivesItsFirstText) {
  std::string content;
  for (int i = 0; i < 2000; ++i)
    content += "BT 0 -" + std::to_string(i * 14) + " Td (line " + std::to_string(i) + ") Tj ET\n";
  const Bytes bytes = PdfBuilder().Stream(4, content).Finish();
  // Seven is the length of "stream\n", so dataAt is the first byte of the deflated data; the
  // 512-byte hole falls halfway through it.
  const std::size_t dataAt = Find(bytes, "stream\n") + 7;
  const std::size_t holeFrom = dataAt + (bytes.size() - dataAt) / 2;
  const RecordingSink sink = Scan(bytes, 0, holeFrom, holeFrom + 512);
  ASSERT_GE(sink.documents.size(), 1u);
  const Lines &lines = sink.documents[0].lines;
  ASSERT_GT(lines.size(), 100u);
  EXPECT_LT(lines.size(), 2000u);
  // The lines kept are the first ones in order, none skipped: more than 100 but fewer than all
  // 2000.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], "line " + std::to_string(i));
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
}

// Bytes of the deflate data overwritten in place: the stream ends where its
// length says, and what inflated before the damage is read.
TEST(PdfScannerTest, DamagedDeflateDataGivesItsFirstText) {
  std::string content;
  for (int i = 0; i < 2000; ++i)
    content += "BT 0 -" + std::to_string(i * 14) + " Td (line " + std::to_string(i) + ") Tj ET\n";
  Bytes bytes = PdfBuilder().Stream(4, content).Stream(5, "BT (next stream) Tj ET").Finish();
  const std::size_t dataAt = Find(bytes, "stream\n") + 7;
  // Sixty-four 0xFF bytes halfway between the data and the first endstream; /Length still places
  // the stream's end, so the next stream is read and gives the last line.
  const std::size_t damageAt = dataAt + (Find(bytes, "endstream") - dataAt) / 2;
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(damageAt), 64, std::uint8_t{0xFF});
  const RecordingSink sink = Scan(bytes);
  ASSERT_EQ(sink.documents.size(), 1u);
  const Lines &lines = sink.documents[0].lines;
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(lines.front(), "line 0");
  EXPECT_EQ(lines.back(), "next stream");
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
}

// Random bytes with PDF syntax strewn in: no crash, and every event keeps
// the sink's rules (checked as they come).
TEST(PdfScannerTest, RandomBytesAreHarmless) {
  // Pieces of PDF syntax, including an object-stream dictionary, a deflated TJ array and
  // unbalanced brackets, strewn over random bytes.
  const std::string pieces[] = {"%PDF-1.4\n",
                                "1 0 obj\n",
                                "<< /Length 40 /Filter /FlateDecode >>\nstream\n",
                                "endstream\n",
                                "endobj\n",
                                "%%EOF\n",
                                "BT (x) Tj ET",
                                "<< /Type /ObjStm /N 99 /First 3 >>",
                                "stream\r\n",
                                Deflate("BT [(a) -900 <00410042>] TJ ET"),
                                "<< << << [[[ (((",
                                "\\"};
  std::mt19937 random(12345);
  for (int round = 0; round < 4; ++round) {
    Bytes bytes(1 << 18);
    for (auto &byte : bytes) byte = static_cast<std::uint8_t>(random());
    for (int i = 0; i < 400; ++i) {
      const std::string &piece = pieces[random() % std::size(pieces)];
      // The position is drawn so the whole piece fits inside the buffer.
      const std::size_t at = random() % (bytes.size() - piece.size());
      std::copy(piece.begin(), piece.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const std::size_t holeFrom = random() % bytes.size();
    // Each round uses a random chunk size from 1 to 5000 and a hole of up to 700 bytes; every
    // document's summary must lie within the bytes.
    const RecordingSink sink = Scan(bytes, 1 + random() % 5000, holeFrom, std::min(bytes.size(), holeFrom + 700));
    for (const Document &document : sink.documents) {
      EXPECT_LE(document.summary.end, bytes.size());
      EXPECT_LE(document.summary.offset, document.summary.end);
    }
  }
}

}  // namespace
}  // namespace orlamo::documents
