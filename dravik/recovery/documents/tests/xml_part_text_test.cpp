/*
 * Drives the part readers made by MakePartText through a Lines sink that records each emitted
 * line, and checks that every part kind turns its markup into one line per paragraph however the
 * bytes are split. Read feeds a part in fixed-size pieces and then calls Finish, so each case runs
 * whole, one byte at a time and in seven-byte pieces. Further tests cover the document kind
 * reported for OpenDocument content, keeping text read before a parse error, bounded entity
 * expansion, entities that are not fetched, and reading on after a lost stretch with Resume. The
 * last test checks that a long paragraph is cut into lines of at most 64 KiB that join back to the
 * original.
 */
#include "dravik/recovery/documents/xml_part_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/recovery/documents/part_text_factory.h"

namespace orlamo::documents {
namespace {

// Collects every line the part reports, in order, so a test can compare the whole output with one
// vector.
class Lines : public LineSink {
 public:
  void Line(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// The part's lines when its bytes come in pieces of `piece` bytes (0: whole).
std::vector<std::string> Read(PartKind kind, std::string_view xml, std::size_t piece = 0) {
  Lines lines;
  auto part = MakePartText(kind, lines);
  // A piece size larger than the input makes the loop below feed everything in one call; for a
  // 10-byte input, piece becomes 11 and the loop runs once.
  if (piece == 0) piece = xml.size() + 1;
  // Pieces end anywhere, even inside a tag or an entity, so the reader has to carry its state
  // across Feed calls; the last piece may be short, so 10 bytes in pieces of 7 are fed as 7 and
  // then 3.
  for (std::size_t at = 0; at < xml.size(); at += piece) part->Feed(xml.substr(at, piece));
  // Finish comes after the last piece so the part can emit whatever it still holds.
  part->Finish();
  return lines.lines;
}

using L = std::vector<std::string>;

struct XmlCase {
  const char *name;
  PartKind kind;
  std::string xml;
  L lines;
};

constexpr const char *kW = R"(<w:document xmlns:w="x"><w:body>)";
constexpr const char *kWEnd = "</w:body></w:document>";

// Wraps a body in the document and body elements that every Word case and the later tests share.
std::string Word(const std::string &body) { return kW + body + kWEnd; }

TEST(XmlPartTextTest, EachKindGivesOneLinePerParagraph) {
  // Each case pairs markup with its expected lines. Split runs join into one line, tabs become tab
  // characters and breaks start new lines. Field codes and deleted text are left out, blank
  // paragraphs are dropped, phonetic runs and numeric cells are skipped, a space count is capped
  // at 64 spaces, and only the title is kept from property parts.
  const XmlCase cases[] = {
      {"word run split", PartKind::kWordText,
       Word("<w:p><w:r><w:t>Hel</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>lo</w:t></w:r></w:p>"), L{"Hello"}},
      {"word preserved spaces between runs", PartKind::kWordText,
       Word(R"(<w:p><w:r><w:t xml:space="preserve">Hello </w:t></w:r><w:r><w:t>world</w:t></w:r></w:p>)"),
       L{"Hello world"}},
      {"word tab and tab stops", PartKind::kWordText,
       Word(R"(<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr>)"
            "<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>"),
       L{"a\tb"}},
      {"word break", PartKind::kWordText, Word("<w:p><w:r><w:t>one</w:t><w:br/><w:t>two</w:t></w:r></w:p>"),
       L{"one", "two"}},
      {"word entities", PartKind::kWordText,
       Word("<w:p><w:r><w:t>a &amp; b &lt;c&gt; &#x41;&#66; &#x20AC;</w:t></w:r></w:p>"),
       L{"a & b <c> AB \xE2\x82\xAC"}},
      {"word field codes and deleted text", PartKind::kWordText,
       Word("<w:p><w:r><w:instrText> PAGE </w:instrText></w:r><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
            "<w:r><w:t>kept</w:t></w:r></w:p>"),
       L{"kept"}},
      {"word empty paragraph dropped", PartKind::kWordText,
       Word("<w:p><w:r><w:t>x</w:t></w:r></w:p><w:p/><w:p><w:r><w:t> "
            "</w:t></w:r></w:p><w:p><w:r><w:t>y</w:t></w:r></w:p>"),
       L{"x", "y"}},
      {"shared strings", PartKind::kExcelSharedStrings,
       "<sst><si><t>Plain</t></si><si><r><t>Ri</t></r><r><t>ch</t></r></si>"
       "<si><t>漢字</t><rPh><t>かんじ</t></rPh></si></sst>",
       L{"Plain", "Rich", "漢字"}},
      {"sheet inline strings only", PartKind::kExcelSheet,
       R"(<worksheet><sheetData><row><c t="inlineStr"><is><t>Name</t></is></c><c><v>42</v></c></row>)"
       "</sheetData></worksheet>",
       L{"Name"}},
      {"slide", PartKind::kSlideText,
       R"(<p:sld xmlns:a="a" xmlns:p="p"><p:txBody><a:p><a:r><a:t>Title</a:t></a:r></a:p>)"
       "<a:p><a:r><a:t>one</a:t></a:r><a:br/><a:r><a:t>two</a:t></a:r></a:p></p:txBody></p:sld>",
       L{"Title", "one", "two"}},
      {"odf paragraph rules", PartKind::kOdfContent,
       R"(<office:document-content><office:body><office:text><text:h>Head</text:h>)"
       "<text:p>a<text:s text:c=\"3\"/>b<text:tab/>c\n   d<text:line-break/>e <text:span>f</text:span></text:p>"
       "</office:text></office:body></office:document-content>",
       L{"Head", "a   b\tc d", "e f"}},
      {"odf spaces capped", PartKind::kOdfContent,
       R"(<office:document-content><office:body><office:text><text:p>a<text:s text:c="100000"/>b</text:p>)"
       "</office:text></office:body></office:document-content>",
       L{"a" + std::string(64, ' ') + "b"}},
      {"core title", PartKind::kCoreProperties,
       R"(<cp:coreProperties xmlns:dc="d" xmlns:cp="c"><dc:creator>someone</dc:creator>)"
       "<dc:title>The Plan</dc:title></cp:coreProperties>",
       L{"The Plan"}},
      {"meta title", PartKind::kOdfMeta,
       "<office:document-meta><office:meta><dc:title>Minutes</dc:title><meta:generator>g</meta:generator>"
       "</office:meta></office:document-meta>",
       L{"Minutes"}},
      {"xhtml blocks", PartKind::kXhtml,
       "<html><head><style>p{}</style><script>var x=1<2;</script></head><body><h1>Chapter</h1><p>Some&nbsp;text<br>"
       "more</p><table><tr><td>a</td><td>b</td></tr></table></body></html>",
       L{"Chapter", "Some\xC2\xA0text", "more", "a\tb"}},
      {"other xml", PartKind::kOtherXml,
       "<feed><entry><title>First</title><summary>it  is\nhere</summary></entry></feed>", L{"First", "it is here"}},
      {"plain text", PartKind::kPlainText, "one\r\ntwo\n\nthree", L{"one", "two", "three"}},
  };
  for (const XmlCase &c : cases) {
    // A seven-byte piece splits tags and entity references at places that change from case to
    // case.
    for (std::size_t piece : {0, 1, 7}) {
      EXPECT_EQ(Read(c.kind, c.xml, piece), c.lines) << c.name << " in pieces of " << piece;
    }
  }
}

TEST(XmlPartTextTest, OpenDocumentContentShowsItsKind) {
  struct KindCase {
    const char *body;
    std::optional<DocumentKind> kind;
  };
  // office:drawing maps to no kind, so KindSeen stays empty; the styles block placed before the
  // body checks that elements outside the body do not set the kind.
  const KindCase cases[] = {{"office:text", DocumentKind::kOdt},
                            {"office:spreadsheet", DocumentKind::kOds},
                            {"office:presentation", DocumentKind::kOdp},
                            {"office:drawing", std::nullopt}};
  for (const KindCase &c : cases) {
    Lines lines;
    auto part = MakePartText(PartKind::kOdfContent, lines);
    const std::string xml = std::string(
                                "<office:document-content><office:automatic-styles><style:style/>"
                                "</office:automatic-styles><office:body><") +
                            c.body + "/></office:body></office:document-content>";
    part->Feed(xml);
    part->Finish();
    EXPECT_EQ(part->KindSeen(), c.kind) << c.body;
  }
}

// A parse error keeps the text before it, the paragraph under way included.
TEST(XmlPartTextTest, TextBeforeAParseErrorIsKept) {
  // The stray '<' inside an unfinished run tag breaks the XML. 'Sec', the paragraph still under
  // way, must be kept, and the paragraph after the break must never appear.
  const std::string xml = Word("<w:p><w:r><w:t>First</w:t></w:r></w:p><w:p><w:r><w:t>Sec</w:t></w:r><w:r <<broken") +
                          "<w:p><w:r><w:t>never</w:t></w:r></w:p>";
  // Feeding whole and byte by byte makes the error arrive both inside one call and across calls.
  for (std::size_t piece : {0, 1}) EXPECT_EQ(Read(PartKind::kWordText, xml, piece), (L{"First", "Sec"}));
}

// Entities that expand into each other would make gigabytes from a few hundred bytes; a part that declares
// entities is read no further.
TEST(XmlPartTextTest, EntityExpansionIsBounded) {
  std::string doctype = "<!DOCTYPE w:document [<!ENTITY a0 \"lollollollollollollollollollol\">";
  // Each level refers to the one before it ten times, so a9 would expand to 10^9 copies of a0's 30
  // bytes, about 30 GB.
  for (int i = 1; i < 10; ++i) {
    doctype += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) doctype += "&a" + std::to_string(i - 1) + ";";
    doctype += "\">";
  }
  doctype += "]>";
  const std::string xml = doctype + Word("<w:p><w:r><w:t>&a9;</w:t></w:r></w:p>");
  std::size_t bytes = 0;
  for (const std::string &line : Read(PartKind::kWordText, xml)) bytes += line.size();
  // Output under 1 KiB shows that the expansion was not carried out; no particular text is
  // required.
  EXPECT_LT(bytes, 1024u);
}

TEST(XmlPartTextTest, ExternalEntitiesAreNotFetched) {
  const std::string xml = "<!DOCTYPE w:document [<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>" +
                          Word("<w:p><w:r><w:t>a&ext;b</w:t></w:r></w:p>");
  // The entity names a local system file; no line holding 'root' shows that the file's contents
  // did not reach the output.
  for (const std::string &line : Read(PartKind::kWordText, xml)) EXPECT_EQ(line.find("root"), std::string::npos);
}

// After a lost stretch the bytes go on from inside a tag: the tag's tail is dropped, the line under way before
// the loss is dropped, the paragraphs after it read by name.
TEST(XmlPartTextTest, ResumeReadsTheFragmentAfterALoss) {
  struct ResumeCase {
    const char *name;
    PartKind kind;
    std::string before;
    std::string after;
    L lines;
  };
  // In each case, `before` ends in the middle of a word inside an open element, and `after` starts
  // inside that text or inside a tag. The word split by the loss, such as 'lo'+'ng' or
  // 'cut'+'ting', must not appear. Entities, tabs and space elements after the loss must still be
  // decoded.
  const ResumeCase cases[] = {
      {"word inside a tag", PartKind::kWordText, Word("<w:p><w:r><w:t>Done</w:t></w:r></w:p><w:p><w:r><w:t>lo"),
       R"(ng" w:rsidR="00A1"><w:r><w:t>Next &amp; &#169;</w:t></w:r></w:p>)"
       "<w:p><w:r><w:t>Last</w:t><w:tab/><w:t>x</w:t></w:r></w:p>" +
           std::string(kWEnd),
       L{"Done", "Next & \xC2\xA9", "Last\tx"}},
      {"odf in text", PartKind::kOdfContent,
       "<office:document-content><office:body><office:text><text:p>kept</text:p><text:p>cut",
       "ting words</text:p><text:p>after<text:s text:c=\"2\"/>it</text:p></office:text>", L{"kept", "after  it"}},
      {"slides", PartKind::kSlideText, "<p:sld><a:p><a:r><a:t>one</a:t></a:r></a:p><a:p><a:r><a:t>lo",
       "st</a:t></a:r></a:p><a:p><a:r><a:t>two</a:t></a:r><a:br/><a:r><a:t>three</a:t></a:r></a:p>",
       L{"one", "two", "three"}},
      {"shared strings", PartKind::kExcelSharedStrings, "<sst><si><t>A</t></si><si><t>par",
       "tial</t></si><si><t>B</t></si>", L{"A", "B"}},
  };
  for (const ResumeCase &c : cases) {
    for (std::size_t piece : {0, 1}) {
      Lines lines;
      auto part = MakePartText(c.kind, lines);
      const auto feed = [&](std::string_view bytes) {
        const std::size_t step = piece == 0 ? bytes.size() + 1 : piece;
        for (std::size_t at = 0; at < bytes.size(); at += step) part->Feed(bytes.substr(at, step));
      };
      feed(c.before);
      // Resume marks the lost stretch between the two feeds; the same part object then reads
      // `after` as bytes that start in the middle of markup.
      part->Resume();
      feed(c.after);
      part->Finish();
      EXPECT_EQ(lines.lines, c.lines) << c.name << " in pieces of " << piece;
    }
  }
}

TEST(XmlPartTextTest, LongParagraphsAreCutAtCharacterBoundaries) {
  // The text grows past 200 KiB, so at least four lines of 64 KiB are needed (200/64 rounds up to
  // 4), which matches the ASSERT below.
  std::string text;
  while (text.size() < 200 * 1024) text += "\xC3\xA9t\xC3\xA9 ";
  // The repeated unit is 6 bytes and 4093 = 6*682 + 1, so each piece ends one byte further into
  // the unit than the piece before.
  const L lines = Read(PartKind::kWordText, Word("<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"), 4093);
  ASSERT_GE(lines.size(), 4u);
  std::string joined;
  for (const std::string &line : lines) {
    EXPECT_LE(line.size(), 64u * 1024);
    joined += line;
  }
  // Joining the lines with nothing between them must give back the text exactly, so the cuts
  // neither drop nor add bytes.
  EXPECT_EQ(joined, text);
}

}  // namespace
}  // namespace orlamo::documents
