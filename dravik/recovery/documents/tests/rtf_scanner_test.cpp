#include "dravik/recovery/documents/rtf_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dravik/recovery/documents/tests/markup_test_sink.h"

namespace orlamo::documents {
namespace {

// Feeds the bytes whole when chunk is 0, otherwise in pieces of that size, and returns the text of
// every document the scanner found.
std::string ReadRtf(std::string_view bytes, std::size_t chunk = 0) {
  RecordingSink sink;
  FeedInChunks(MakeRtfScanner, sink, bytes, chunk);
  return Text(sink);
}

// name is only a label: the last argument of the instantiation turns it into the test's name, so
// each name must be unique and a valid identifier.
struct TextCase {
  const char *name;
  std::string rtf;
  std::string text;
};

class RtfTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, ReadsAsShown) { EXPECT_EQ(ReadRtf(GetParam().rtf), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Rules, RtfTextTest,
    testing::Values(
        TextCase{"HexInDefault1252", R"({\rtf1\ansi caf\'e9 \'80})", "café €"},
        TextCase{"HexIn1250", R"({\rtf1\ansi\ansicpg1250 \'ba\'fe\'e3\'ee\'e2})", "şţăîâ"},
        TextCase{"HexIn1251", R"({\rtf1\ansi\ansicpg1251 \'cc\'e8\'f0})", "Мир"},
        TextCase{"FontCharsetOverridesTheDocumentsPage",
                 R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\froman\fcharset0 Times;}{\f1\fcharset238 Arial CE;}})"
                 R"(\f0 caf\'e9 {\f1 Ro\'baie} \'e9})",
                 "café Roşie é"},
        TextCase{"DefaultFontsCharset", R"({\rtf1\ansi\deff3{\fonttbl{\f3\fcharset204 Arial Cyr;}}\'cc\'e8\'f0})",
                 "Мир"},
        TextCase{"ColorTableSkipped", R"({\rtf1{\colortbl;\red255\green0\blue0;}{\*\colorschememapping 3c3f}A})", "A"},
        TextCase{"UnknownCodePageStays1252", R"({\rtf1\ansi\ansicpg9999 \'e9})", "é"},
        TextCase{"UnicodeSkipsOneFallback", R"({\rtf1 a\u8364?b})", "a€b"},
        TextCase{"UnicodeFallbackAsHex", R"({\rtf1 a\u8364\'80b})", "a€b"},
        TextCase{"NegativeUnicode", R"({\rtf1 \u-3913?})", "\xEF\x82\xB7"},  // U+F0B7
        TextCase{"Uc0SkipsNothing", R"({\rtf1\uc0 \u233 x})", "éx"},
        TextCase{"Uc2SkipsTwo", R"({\rtf1\uc2 \u233 xyz})", "éz"},
        TextCase{"UcIsScopedToItsGroup", R"({\rtf1 {\uc2 \u233 xyz}\u233 xyz})", "ézéyz"},
        TextCase{"SurrogatePair", R"({\rtf1 \u-10179?\u-8704?})", "\xF0\x9F\x98\x80"},
        TextCase{"ParAndLineEndLines", "{\\rtf1 one\\par two\\line three\\par\\pard four}", "one\ntwo\nthree\nfour"},
        TextCase{"ParWithParameterLikeNameIsNotPar", R"({\rtf1 a\pardirnatural b\partightenfactor0 c})", "abc"},
        TextCase{"NewlinesInSourceAreNotText", "{\\rtf1 one\r\ntwo\\\r\nthree}", "onetwo\nthree"},
        TextCase{"TableCells", R"({\rtf1 a\cell b\cell\row c\cell d\cell\row})", "a\tb\nc\td"},
        TextCase{"Symbols", R"({\rtf1 a\~b\-c\_d\{\}\\})",
                 "a\xC2\xA0"
                 "bc-d{}\\"},
        TextCase{
            "FontTableAndPictureSkipped",
            R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Times;}}{\colortbl;\red0\green0\blue0;}A{\pict\pngblip 89504e47}B})",
            "AB"},
        TextCase{"StarDestinationSkipped", R"({\rtf1 A{\*\generator Writer 1.0;}{\*\unknown x}B})", "AB"},
        TextCase{"InfoSkipped", R"({\rtf1{\info{\title T}{\author X}}body})", "body"},
        TextCase{"FieldKeepsResultOnly", R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt here}} now})",
                 "see here now"},
        TextCase{"BinDataSkipped", "{\\rtf1 a{\\pict\\bin4 }{\\x}b}", "ab"},
        TextCase{"BinDataSkippedOutsidePict", "{\\rtf1 a\\bin3 \x01\x02}b}", "ab"},
        TextCase{"NestedGroupsKeepText", R"({\rtf1 {a{\b b{\i c}}d}e})", "abcde"}),
    [](const auto &info) { return std::string(info.param.name); });

// The bytes after the closing brace are not the document's.
TEST(RtfScannerTest, EndsWhereItsGroupCloses) {
  RecordingSink sink;
  // With base 100, "junk" puts the brace at disk offset 104, and "{\rtf1 hi}" is 10 bytes, so the
  // document ends at 114; the stray brace and later text are not its bytes.
  const std::string disk = "junk{\\rtf1 hi}} more text {not rtf}";
  FeedInChunks(MakeRtfScanner, sink, disk, 0, 100);
  ASSERT_EQ(sink.documents.size(), 1u);
  const RecordedDocument &doc = sink.documents[0];
  EXPECT_EQ(doc.offset, 104u);
  EXPECT_EQ(doc.summary.end, 104u + 10);
  EXPECT_EQ(doc.summary.state, DocumentState::kComplete);
  EXPECT_EQ(doc.summary.kind, DocumentKind::kRtf);
  // Exactly one claim is expected, and it covers exactly the document's 10 bytes.
  ASSERT_EQ(sink.claims.size(), 1u);
  EXPECT_EQ(sink.claims[0], std::make_pair(std::uint64_t{104}, std::uint64_t{114}));
}

// The signature must match "{\rtf1" exactly: a wrong control word, upper case or a missing
// backslash each give no document and so no text.
TEST(RtfScannerTest, NeedsTheWholeSignature) { EXPECT_EQ(ReadRtf("{\\rt1 x} {\\RTF1 y} {rtf z}"), ""); }

// Each way a document can be cut: the disk's end, a hole, a NUL, the depth cap.
TEST(RtfScannerTest, CutDocumentsArePartial) {
  // head has no closing brace, so every case below cuts the document before its group closes.
  const std::string head = "{\\rtf1 one\\par two";
  {
    RecordingSink sink;
    FeedInChunks(MakeRtfScanner, sink, head, 0);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
    EXPECT_EQ(Text(sink), "one\ntwo");
  }
  {
    RecordingSink sink;
    auto scanner = MakeRtfScanner(sink);
    // Both pieces are fed directly rather than through the helper, so the sink's fed limit is
    // raised by hand to cover them.
    sink.fedTo = 1000;
    scanner->Feed(0, {reinterpret_cast<const std::uint8_t *>(head.data()), head.size()});
    const std::string after = "rest}";
    // The second piece starts at 512, not at head.size(), so it lies past a hole; the text is not
    // joined across it and the end stays at the end of head.
    scanner->Feed(512, {reinterpret_cast<const std::uint8_t *>(after.data()), after.size()});
    scanner->Finish();
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
    EXPECT_EQ(sink.documents[0].summary.end, head.size());
    EXPECT_EQ(Text(sink), "one\ntwo");
  }
  {
    RecordingSink sink;
    // The NUL sits at offset head.size(), so the document ends there and " three}" after it is
    // never read.
    FeedInChunks(MakeRtfScanner, sink, head + std::string(1, '\0') + " three}", 0, 0);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
    EXPECT_EQ(sink.documents[0].summary.end, head.size());
    EXPECT_EQ(Text(sink), "one\ntwo");
  }
  {
    RecordingSink sink;
    // 300 nested opening braces go past the scanner's depth limit, so the document cannot reach
    // its closing brace and is expected to be partial.
    FeedInChunks(MakeRtfScanner, sink, "{\\rtf1 deep" + std::string(300, '{') + "x" + std::string(300, '}'), 0);
    ASSERT_FALSE(sink.documents.empty());
    EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
  }
}

TEST(RtfScannerTest, ControlBytesEndTheTextButStrayOnesDoNot) {
  std::string stray =
      "{\\rtf1 a\x01"
      "b\x1b"
      "c}";
  // Lone control bytes inside text are dropped and do not end the document.
  EXPECT_EQ(ReadRtf(stray), "abc");
  std::string binary = "{\\rtf1 text";
  // A run of 64 bytes alternating 0x03 and 0x90 reads as binary, not text, so the document stops
  // before it.
  for (int i = 0; i < 64; ++i) binary += static_cast<char>(i % 2 ? 0x90 : 0x03);
  binary += "more}";
  RecordingSink sink;
  FeedInChunks(MakeRtfScanner, sink, binary, 0, 0);
  ASSERT_EQ(sink.documents.size(), 1u);
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
  // 11 is the length of "{\rtf1 text", the offset where the binary run begins; "more" after it is
  // not read.
  EXPECT_EQ(sink.documents[0].summary.end, 11u);
  EXPECT_EQ(sink.documents[0].lines, std::vector<std::string>{"text"});
}

// Signatures, control words and \'xx escapes straddle chunk edges.
TEST(RtfScannerTest, ChunkSizeDoesNotChangeTheResult) {
  // The 700-byte lead puts the first document across the 512-byte chunk edge; chunk sizes 1, 2, 3
  // and 7 split every control word, \'xx escape and signature.
  const std::string disk = std::string(700, 'x') +
                           "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\uc1 Ro\\'baie \\u8364?\\par "
                           "{\\field{\\*\\fldinst X}{\\fldrslt link}}\\cell b\\row}" +
                           "zz{\\rtf1 second}";
  RecordingSink whole;
  FeedInChunks(MakeRtfScanner, whole, disk, 0);
  ASSERT_EQ(whole.documents.size(), 2u);
  // The expected string holds the first document's lines and then "second", with a "--" line
  // between the two documents.
  EXPECT_EQ(Text(whole), "Roşie €\nlink\tb\n--\nsecond");
  for (std::size_t chunk : {1u, 2u, 3u, 7u, 512u}) {
    RecordingSink sink;
    FeedInChunks(MakeRtfScanner, sink, disk, chunk);
    EXPECT_EQ(Text(sink), Text(whole)) << chunk;
    ASSERT_EQ(sink.documents.size(), 2u) << chunk;
    EXPECT_EQ(sink.documents[0].offset, whole.documents[0].offset) << chunk;
    EXPECT_EQ(sink.documents[1].summary.end, whole.documents[1].summary.end) << chunk;
    // Claims must match the whole-feed claims exactly, not merely cover the same bytes.
    EXPECT_EQ(sink.claims, whole.claims) << chunk;
    EXPECT_FALSE(sink.claimedAheadOfFeed) << chunk;
  }
}

TEST(RtfScannerTest, RandomBytesAroundSignaturesNeverBreakTheRules) {
  // The fixed seed makes every round reproducible, so a failure can be rerun.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string disk;
    const int length = 1 + random() % 3000;
    for (int i = 0; i < length; ++i) {
      const int pick = random() % 40;
      // About one pick in 40 writes a signature and three in 40 one of the six RTF special
      // characters, so many near-RTF structures reach the scanner.
      if (pick == 0) {
        disk += "{\\rtf1";
      } else if (pick < 4) {
        disk += "{}\\'u-"[random() % 6];
      } else {
        disk += static_cast<char>(random());
      }
    }
    RecordingSink sink;
    // A chunk size from 1 to 600 also tests chunk edges at random places.
    FeedInChunks(MakeRtfScanner, sink, disk, 1 + random() % 600);
    EXPECT_FALSE(sink.claimedAheadOfFeed);
    EXPECT_FALSE(sink.lineAfterEnd);
    for (const RecordedDocument &doc : sink.documents) {
      EXPECT_TRUE(doc.ended);
      // No document may report an end more than 4096 bytes beyond the length of the disk.
      EXPECT_LE(doc.summary.end, 4096u + disk.size());
      for (const std::string &line : doc.lines)
        EXPECT_TRUE(WellFormedLine(line)) << round << testing::PrintToString(line);
    }
  }
}

}  // namespace
}  // namespace orlamo::documents
