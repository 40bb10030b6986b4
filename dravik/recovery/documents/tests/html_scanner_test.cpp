/*
 * Checks the HTML scanner. ReadHtml feeds a page through the shared recording sink and returns its
 * text. Parameterised suites check entity decoding, block and inline layout, skipped elements and
 * how the charset is chosen. The plain tests check that a document starts at a whole signature and
 * ends right after its closing tag, that cut pages are partial, that results and claims do not
 * depend on chunk size, and that random input never breaks the sink's rules.
 */
#include "dravik/recovery/documents/html_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dravik/recovery/documents/tests/markup_test_sink.h"

namespace orlamo::documents {
namespace {

// With chunk 0 the helper makes one Feed at its default offset. Separate documents would appear
// joined by "\n--\n".
std::string ReadHtml(std::string_view bytes, std::size_t chunk = 0) {
  RecordingSink sink;
  FeedInChunks(MakeHtmlScanner, sink, bytes, chunk);
  return Text(sink);
}

struct TextCase {
  const char *name;
  std::string body;  // inside <html><body> ... </body></html>
  std::string text;
};

class HtmlTextTest : public testing::TestWithParam<TextCase> {};

// Each body is wrapped in a whole page, so only its content decides the text.
TEST_P(HtmlTextTest, ReadsAsABrowserShows) {
  EXPECT_EQ(ReadHtml("<html><body>" + GetParam().body + "</body></html>"), GetParam().text);
}

// Named entities are case-sensitive; unknown or unterminated ones stay as written. &#128; and
// &#150; read as Windows-1252, while 0 and values past U+10FFFF become U+FFFD. Blocks and <br>
// break lines, inline elements do not, table cells are tab-separated, and white space collapses
// except inside <pre>. Script, style, comments and CDATA give no text. A '<' not followed by a
// letter is text, "<b" opens a tag that swallows what follows, and a quoted '>' does not end a
// tag.
INSTANTIATE_TEST_SUITE_P(
    Rules, HtmlTextTest,
    testing::Values(TextCase{"XmlEntities", "&lt;a&gt; &amp; &quot;q&quot; &apos;", "<a> & \"q\" '"},
                    TextCase{"NamedLatin1", "caf&eacute; na&iuml;ve &szlig; &copy;&nbsp;x", "café naïve ß ©\xC2\xA0x"},
                    TextCase{"NamedTypographic",
                             "&euro;&hellip;&mdash;&ndash;&lsquo;&rsquo;&ldquo;&rdquo;&laquo;&raquo;", "€…—–‘’“”«»"},
                    TextCase{"NumericDecimalAndHex", "&#233;&#xE9;&#XE9;&#8364;", "ééé€"},
                    TextCase{"NumericC1ReadAs1252", "&#128;&#150;", "€–"},
                    TextCase{"NumericOutOfRange", "a&#0;b&#x110000;c",
                             "a\xEF\xBF\xBD"
                             "b\xEF\xBF\xBD"
                             "c"},
                    TextCase{"UnknownEntityLeftAsIs", "&bogus; &amp &#xZZ; AT&T", "&bogus; &amp &#xZZ; AT&T"},
                    TextCase{"EntityCaseMatters", "&Eacute;&eacute;&EACUTE;", "Éé&EACUTE;"},
                    TextCase{"BlocksBreakInlinesDoNot",
                             "<p>one <b>two</b><i>three</i></p><div>four<br>five</div><span>six</span>",
                             "one twothree\nfour\nfive\nsix"},
                    TextCase{"HeadingsAndLists", "<h1>T</h1><ul><li>a</li><li>b</li></ul><h6>z</h6>", "T\na\nb\nz"},
                    TextCase{"WhiteSpaceCollapses", "  a \r\n\t b   <b> c </b>  d  ", "a b c d"},
                    TextCase{"PreKeepsLines", "<pre>  x = 1;\n  y  = 2;\n</pre>after", "  x = 1;\n  y  = 2;\nafter"},
                    TextCase{"TableCellsTabbed",
                             "<table><tr><th>h1</th><th>h2</th></tr><tr><td>a</td><td> b </td></tr></table>",
                             "h1\th2\na\tb"},
                    TextCase{"ScriptAndStyleSkipped",
                             "a<script>if (x < 1 && y > 2) { document.write('<p>no</p>'); }</script>b"
                             "<style type=\"text/css\">p { color: red }</style>c<SCRIPT>x</SCRIPT >d",
                             "abcd"},
                    TextCase{"CommentsAndCdataSkipped", "a<!-- <p>hidden</p> -- still -->b<![CDATA[ x ]]>c", "abc"},
                    TextCase{"StrayLessThanIsText", "1 < 2 <3 a<b", "1 < 2 <3 a"},
                    TextCase{"QuotedGreaterThanInAttribute", "<a title=\"x > y\" href='>'>link</a>", "link"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HtmlScannerTest, HeadShowsOnlyItsTitle) {
  // Only the title's text comes from the head; the meta, link and the loose "stray" text give
  // nothing.
  EXPECT_EQ(ReadHtml("<!DOCTYPE html><html><head><meta name=x content=y><title>The title</title>"
                     "<link rel=stylesheet href=a.css>stray</head><body><p>Body</p></body></html>"),
            "The title\nBody");
}

struct CharsetCase {
  const char *name;
  // head holds the meta element, if any; body holds raw bytes in the page's encoding; text is the
  // expected UTF-8.
  std::string head;
  std::string body;
  std::string text;
};

class HtmlCharsetTest : public testing::TestWithParam<CharsetCase> {};

TEST_P(HtmlCharsetTest, ReadsInTheDeclaredPage) {
  EXPECT_EQ(ReadHtml("<html><head>" + GetParam().head + "</head><body>" + GetParam().body + "</body></html>"),
            GetParam().text);
}

// A meta charset or an http-equiv content type picks the encoding, and an iso-8859-1 label is read
// as Windows-1252 so 0x80 shows as €. With no label, valid UTF-8 is read as UTF-8 and anything
// else as Windows-1252. An unknown label keeps that default.
INSTANTIATE_TEST_SUITE_P(
    Charsets, HtmlCharsetTest,
    testing::Values(CharsetCase{"MetaCharset1250", "<meta charset=\"windows-1250\">",
                                "Ro\xBA"
                                "ie \xFE\xE3",
                                "Roşie ţă"},
                    CharsetCase{"HttpEquiv88592",
                                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-2\">",
                                "\xB9\xE6", "šć"},
                    CharsetCase{"MetaLatin1ReadAs1252", "<META CHARSET=iso-8859-1>", "caf\xE9 \x80", "café €"},
                    CharsetCase{"NoneValidUtf8", "", "caf\xC3\xA9", "café"},
                    CharsetCase{"NoneInvalidUtf8Reads1252", "", "caf\xE9 \x93q\x94", "café “q”"},
                    CharsetCase{"UnknownLabelKeepsDefault", "<meta charset=klingon>", "caf\xC3\xA9", "café"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HtmlScannerTest, SignatureMustBeWhole) {
  // A bare '<', "<htmlx>", "<!doctype htm>" and a heading with no page signature all give no
  // document.
  EXPECT_EQ(ReadHtml("a < b, <htmlx>, <!doctype htm>, <h1>no</h1>"), "");
  RecordingSink sink;
  // This is fed at offset 0. The first page runs from 1, after "x", to 49, just past "</HTML>".
  // "tail" (49 to 53) is neither text nor claimed. The second page spans 53 to 69, since
  // "<html>two</html>" is 16 bytes.
  FeedInChunks(MakeHtmlScanner, sink, "x<!DocType HTML PUBLIC \"-//W3C\"><p>yes</p></HTML>tail<html>two</html>", 0, 0);
  ASSERT_EQ(sink.documents.size(), 2u);
  EXPECT_EQ(sink.documents[0].offset, 1u);
  EXPECT_EQ(sink.documents[0].summary.end, 49u);
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kComplete);
  EXPECT_EQ(sink.documents[1].offset, 53u);
  EXPECT_EQ(Text(sink), "yes\n--\ntwo");
  // The claims cover exactly each page's span and nothing between the pages.
  EXPECT_EQ(sink.claims, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 49}, {53, 69}}));
}

TEST(HtmlScannerTest, CutPagesArePartial) {
  // The two tails are: nothing at all, or a NUL followed by more markup.
  for (const std::string &tail : {std::string(), std::string(1, '\0') + "<p>lost</p></html>"}) {
    RecordingSink sink;
    FeedInChunks(MakeHtmlScanner, sink, "<html><p>kept</p><p>also" + tail, 0, 0);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
    // 24 is the length of "<html><p>kept</p><p>also", so a NUL ends the page and the markup after
    // it is lost. With no closing tag the page is partial.
    EXPECT_EQ(sink.documents[0].summary.end, 24u);
    EXPECT_EQ(Text(sink), "kept\nalso");
  }
}

TEST(HtmlScannerTest, ChunkSizeDoesNotChangeTheResult) {
  // The 300 '<' bytes in front must neither start a document nor change the page's offset.
  const std::string disk = std::string(300, '<') +
                           "<!DOCTYPE html><html><head><meta charset=windows-1250><title>T&iacute;tul" +
                           "</title></head><body><p>Ro\xBA"
                           "ie &eacute;&#x20AC;</p><script>a<b</script>" +
                           "<table><tr><td>x<td>y</table><pre>a\n b</pre></body></html><html>next</html>";
  RecordingSink whole;
  FeedInChunks(MakeHtmlScanner, whole, disk, 0);
  EXPECT_EQ(Text(whole), "Títul\nRoşie é€\nx\ty\na\n b\n--\nnext");
  // These chunk sizes cut the entities, the script, the charset meta and the signature at
  // different places.
  for (std::size_t chunk : {1u, 2u, 7u, 13u, 512u}) {
    RecordingSink sink;
    FeedInChunks(MakeHtmlScanner, sink, disk, chunk);
    EXPECT_EQ(Text(sink), Text(whole)) << chunk;
    ASSERT_EQ(sink.documents.size(), 2u) << chunk;
    EXPECT_EQ(sink.documents[0].offset, whole.documents[0].offset) << chunk;
    EXPECT_EQ(sink.claims, whole.claims) << chunk;
    EXPECT_FALSE(sink.claimedAheadOfFeed) << chunk;
  }
}

TEST(HtmlScannerTest, RandomBytesNeverBreakTheRules) {
  // The fixed seed makes every round repeat.
  std::mt19937 random(11);
  const char *pieces[] = {"<html>", "</html>", "<p>", "&", "&#x", ";", "<!--", "-->", "<script>", "<pre>", "\xC3"};
  for (int round = 0; round < 200; ++round) {
    std::string disk;
    const int length = 1 + random() % 3000;
    for (int i = 0; i < length; ++i) {
      // About one position in eight appends a piece. The others append a lowercase letter two
      // times in three, otherwise a random byte.
      if (random() % 8 == 0) {
        disk += pieces[random() % std::size(pieces)];
      } else {
        disk += static_cast<char>(random() % 3 ? 'a' + random() % 26 : random());
      }
    }
    RecordingSink sink;
    FeedInChunks(MakeHtmlScanner, sink, disk, 1 + random() % 600);
    EXPECT_FALSE(sink.claimedAheadOfFeed);
    EXPECT_FALSE(sink.lineAfterEnd);
    for (const RecordedDocument &doc : sink.documents) {
      EXPECT_TRUE(doc.ended);
      for (const std::string &line : doc.lines) EXPECT_TRUE(WellFormedLine(line)) << round;
    }
  }
}

}  // namespace
}  // namespace orlamo::documents
