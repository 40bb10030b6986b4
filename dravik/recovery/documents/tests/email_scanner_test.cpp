/*
 * Checks the email scanner by feeding raw mail bytes through the shared recording sink and
 * comparing joined text, document offsets, end states and claims with what a reader should see.
 * ReadMail covers most cases with a single string comparison. The parameterised suites cover body
 * decoding and the multipart walk (BodyCase) and encoded words in headers (HeaderCase). The plain
 * tests cover mbox splitting, where a message may start and end, holes in the feed, results that
 * must not depend on chunk size, line caps, and random input that must still keep the sink's
 * rules.
 */
#include "dravik/recovery/documents/email_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dravik/recovery/documents/tests/markup_test_sink.h"

namespace orlamo::documents {
namespace {

// With chunk 0 the helper makes a single Feed at its default offset. The result is every
// document's lines joined, with "\n--\n" between documents.
std::string ReadMail(std::string_view bytes, std::size_t chunk = 0) {
  RecordingSink sink;
  FeedInChunks(MakeEmailScanner, sink, bytes, chunk);
  return Text(sink);
}

// The header block has no blank line after it, so each case's rest must supply any further headers
// and the blank line itself. Message-ID and MIME-Version are given here but are absent from
// kHeadLines, so the expected output never shows them.
const std::string kHead =
    "From: Ana <ana@example.ro>\r\n"
    "To: bob@example.com\r\n"
    "Subject: Hi\r\n"
    "Date: Mon, 2 Jan 2023 10:00:00 +0200\r\n"
    "Message-ID: <1@example.ro>\r\n"
    "MIME-Version: 1.0\r\n";
// These are the header lines as shown: LF-joined with no CR, in input order.
const std::string kHeadLines =
    "From: Ana <ana@example.ro>\nTo: bob@example.com\nSubject: Hi\nDate: Mon, 2 Jan 2023 10:00:00 +0200";

struct BodyCase {
  const char *name;
  std::string rest;  // the headers after kHead, the blank line and the body
  std::string text;  // the lines after kHeadLines
};

class EmailBodyTest : public testing::TestWithParam<BodyCase> {};

TEST_P(EmailBodyTest, ReadsTheTextParts) {
  // The whole output must be exactly the shown headers, one newline and the case's text, with
  // nothing before or after.
  EXPECT_EQ(ReadMail(kHead + GetParam().rest), kHeadLines + "\n" + GetParam().text);
}

// Quoted-printable drops soft breaks and trailing spaces but leaves a bad escape such as =ZZ as
// written. Format=flowed joins lines that end in a space, takes one space off a stuffed line and
// keeps the "-- " line apart; delsp=yes also drops the joining space. In multipart bodies plain
// text wins over HTML, attachments, images, preamble and epilogue are dropped, a missing inner
// close still lets the outer boundary split, and a forwarded message shows its own headers.
INSTANTIATE_TEST_SUITE_P(
    Bodies, EmailBodyTest,
    testing::Values(
        BodyCase{"PlainDefault", "\r\nline one\r\n\r\nline two\r\n", "line one\nline two"},
        BodyCase{"QuotedPrintableSoftBreak",
                 "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                 "caf=C3=A9 au l=\r\nait =3D good  \r\nnext=20\r\nbad=ZZ=\r\n",
                 "café au lait = good\nnext\nbad=ZZ"},
        BodyCase{"Base64Latin2",
                 "Content-Type: text/plain; charset=\"ISO-8859-2\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                 "UHJ6eWuzYWQ6ILHq\r\n5g0KvPOzDQo=\r\n",
                 "Przykład: ąęć\nźół"},
        BodyCase{"FormatFlowedJoinsParagraphs",
                 "Content-Type: text/plain; charset=utf-8; format=flowed\r\n\r\n"
                 "one long \r\nparagraph\r\n  stuffed\r\n-- \r\nsig\r\n",
                 "one long paragraph\n stuffed\n--\nsig"},
        BodyCase{"FormatFlowedDelSp",
                 "Content-Type: text/plain; format=\"Flowed\"; delsp=yes\r\n\r\nsplit wo \r\nrd\r\n", "split word"},
        BodyCase{"Unfolded8BitLatin1Body", "Content-Type: text/plain; charset=iso-8859-1\r\n\r\ncaf\xE9\r\n", "café"},
        BodyCase{"AlternativeKeepsPlainOnly",
                 "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\npreamble\r\n--b1\r\n"
                 "Content-Type: text/plain; charset=utf-8\r\n\r\nplain text\r\n--b1\r\n"
                 "Content-Type: text/html; charset=utf-8\r\n\r\n<p>html text</p>\r\n--b1--\r\nepilogue\r\n",
                 "plain text"},
        BodyCase{"HtmlOnlyThroughTheHtmlReader",
                 "Content-Type: text/html; charset=windows-1250\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                 "<html><head><style>p{}</style></head><body><p>Ro=BAie &amp;</p><p>two</p></body></html>\r\n",
                 "Roşie &\ntwo"},
        BodyCase{"NestedMixedSkipsAttachments",
                 "Content-Type: multipart/mixed; boundary=outer\r\n\r\n--outer\r\n"
                 "Content-Type: multipart/alternative; boundary=inner\r\n\r\n--inner\r\n"
                 "Content-Type: text/plain\r\n\r\nbody\r\n--inner\r\nContent-Type: text/html\r\n\r\n<b>body</b>\r\n"
                 "--inner--\r\n--outer\r\nContent-Type: image/png; name=a.png\r\n"
                 "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgoAAAANSUhEUg==\r\n--outer\r\n"
                 "Content-Type: text/plain; name=notes.txt\r\nContent-Disposition: attachment\r\n\r\nnotes\r\n"
                 "--outer--\r\n",
                 "body\nnotes"},
        BodyCase{"LostInnerCloseStillFindsOuter",
                 "Content-Type: multipart/mixed; boundary=outer\r\n\r\n--outer\r\n"
                 "Content-Type: multipart/alternative; boundary=inner\r\n\r\n--inner\r\n\r\nfirst\r\n"
                 "--outer\r\n\r\nsecond\r\n--outer--\r\n",
                 "first\nsecond"},
        BodyCase{"ParametersQuotedAndInAnyCase",
                 "Content-Type: Multipart/Mixed; X=\"a;boundary=wrong\"; BOUNDARY=\"right; one\"\r\n\r\n"
                 "--right; one\r\nContent-Type: TEXT/PLAIN; Charset=Windows-1250\r\n\r\n\xBA\r\n--right; one--\r\n",
                 "ş"},
        BodyCase{"OverlongBoundaryIsCutYetStillSplits",
                 "Content-Type: multipart/mixed; boundary=" + std::string(100, 'q') + "\r\n\r\n--" +
                     std::string(100, 'q') + "\r\n\r\none\r\n--" + std::string(100, 'q') +
                     "\r\nContent-Type: image/gif\r\n\r\nGIF89a\r\n--" + std::string(100, 'q') + "--\r\n",
                 "one"},
        BodyCase{"ForwardedMessageShowsItsHeaders",
                 "Content-Type: multipart/mixed; boundary=m\r\n\r\n--m\r\n\r\nsee below\r\n--m\r\n"
                 "Content-Type: message/rfc822\r\n\r\nFrom: carol@example.com\r\nSubject: old\r\n\r\nold text\r\n"
                 "--m--\r\n",
                 "see below\nFrom: carol@example.com\nSubject: old\nold text"}),
    [](const auto &info) { return std::string(info.param.name); });

// raw is the Subject value as written in the mail; shown is how it must read after decoding.
struct HeaderCase {
  const char *name;
  std::string raw;
  std::string shown;
};

class EmailHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(EmailHeaderTest, DecodesEncodedWords) {
  const std::string mail =
      "Date: Mon, 2 Jan 2023 10:00:00 +0000\r\nMessage-ID: <x@y>\r\nMIME-Version: 1.0\r\n"
      "Subject: " +
      GetParam().raw + "\r\n\r\nbody\r\n";
  // Of the four headers given, only Date and Subject may appear, followed by the body line.
  EXPECT_EQ(ReadMail(mail), "Date: Mon, 2 Jan 2023 10:00:00 +0000\nSubject: " + GetParam().shown + "\nbody");
}

// Encoded words separated only by white space join with nothing between them ("ab"), while a plain
// word keeps its spaces. Folding removes the line breaks and keeps the folding white space, with
// the tab shown as one space. A word with an unknown encoding or no closing ?= is shown as
// written. Raw header bytes are read as UTF-8 where valid and as Latin-1 otherwise, and a *en
// language tag is dropped.
INSTANTIATE_TEST_SUITE_P(
    Headers, EmailHeaderTest,
    testing::Values(HeaderCase{"QUtf8", "=?UTF-8?Q?Caf=C3=A9_ouvert?=", "Café ouvert"},
                    HeaderCase{"BLatin2", "=?iso-8859-2?B?qbtr?=", "Šťk"},
                    HeaderCase{"AdjacentWordsJoin", "=?utf-8?q?a?= =?utf-8?q?b?= c =?utf-8?q?d?=", "ab c d"},
                    HeaderCase{"Folded", "first\r\n\tsecond\r\n  third", "first second  third"},
                    HeaderCase{"Broken", "=?utf-8?x?a?= =?utf-8?q?open", "=?utf-8?x?a?= =?utf-8?q?open"},
                    HeaderCase{"Raw8Bit", "caf\xC3\xA9 caf\xE9", "café café"},
                    HeaderCase{"Language", "=?utf-8*en?Q?hi?=", "hi"}),
    [](const auto &info) { return std::string(info.param.name); });

// Offset 0 is passed so that document offsets and ends compare directly with positions in mbox.
// Each "From " separator line belongs to the message it opens.
TEST(EmailScannerTest, MboxSplitsMessages) {
  const std::string mbox =
      "From ana@example.ro Mon Jan  2 10:00:00 2023\n" + kHead +
      "\nfirst\n>From here on\nFrom the start\n\n"
      "From bob@example.com Tue Jan  3 11:00:00 2023\nFrom: bob@example.com\nSubject: Re\nDate: x\n\nsecond\n";
  RecordingSink sink;
  FeedInChunks(MakeEmailScanner, sink, mbox, 0, 0);
  ASSERT_EQ(sink.documents.size(), 2u);
  // The ">From here on" line keeps its '>', and "From the start" inside the first body stays text
  // rather than starting a message.
  EXPECT_EQ(Text(sink), kHeadLines +
                            "\nfirst\n>From here on\nFrom the start\n--\n"
                            "From: bob@example.com\nSubject: Re\nDate: x\nsecond");
  const std::size_t second = mbox.find("From bob");
  EXPECT_EQ(sink.documents[0].offset, 0u);
  // The first message ends exactly at the second separator's first byte, and the second message
  // starts there.
  EXPECT_EQ(sink.documents[0].summary.end, second);
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kComplete);
  EXPECT_EQ(sink.documents[1].offset, second);
  EXPECT_EQ(sink.documents[1].summary.end, mbox.size());
  // A message's text is text of its own: nothing is claimed.
  EXPECT_TRUE(sink.claims.empty());
}

// Each input has header-like lines, but only the last forms a block the scanner accepts.
TEST(EmailScannerTest, NeedsAWholeHeaderBlockAtALineStart) {
  // The From: and To: lines are followed by a non-header line, so no document results.
  EXPECT_EQ(ReadMail("Dear all,\nFrom the start we knew.\nFrom: me\nTo: you\nnot a header\n"), "");
  // Here, and on the next line, the first header name is not at the start of a line.
  EXPECT_EQ(ReadMail("x X-Mailer: a\nFrom: a\nTo: b\n"), "");
  EXPECT_EQ(ReadMail("text From: a\nTo: b\nSubject: c\n"), "");
  // This block is rejected even though a blank line and a body follow it.
  EXPECT_EQ(ReadMail("X-Mailer: a\nFrom: a\nTo: b\nX-Other: c\n\nbody\n"), "");
  // The document begins at "From:" after the prose line. X-Mailer is not shown, and the folded
  // line joins To with a single space.
  EXPECT_EQ(ReadMail("prose\nFrom: a\nX-Mailer: m\nTo: b\n Folded\nSubject: c\n\nbody\n"),
            "From: a\nTo: b Folded\nSubject: c\nbody");
}

// A message ends at a NUL (its file's slack), complete when its parts closed.
TEST(EmailScannerTest, EndsAtTheTextsEnd) {
  // tail follows kHead; state is the end state expected for that tail.
  struct Case {
    std::string tail;
    DocumentState state;
  } cases[] = {
      {"\r\nbody\r\n" + std::string(1, '\0'), DocumentState::kComplete},
      {"Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nbody\r\n" + std::string(1, '\0'),
       DocumentState::kPartial},
      {"Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nbody\r\n--b--\r\n", DocumentState::kComplete},
  };
  // A plain body cut by a NUL is complete. A multipart body whose boundary never closes before the
  // NUL is partial. A closed multipart is complete even with no NUL, and "next file" after the
  // close never becomes a body line.
  for (const Case &c : cases) {
    RecordingSink sink;
    // Offset 0 lets summary.end be compared with positions in the built string.
    FeedInChunks(MakeEmailScanner, sink, kHead + c.tail + "next file\n", 0, 0);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].summary.state, c.state) << c.tail;
    EXPECT_EQ(sink.documents[0].lines.back(), "body") << c.tail;
    const std::size_t nul = c.tail.find('\0');
    if (nul != std::string::npos) {
      // The end is the NUL's own position, kHead.size() + nul, so neither the NUL nor anything
      // after it belongs to the message.
      EXPECT_EQ(sink.documents[0].summary.end, kHead.size() + nul);
    }
  }
}

TEST(EmailScannerTest, HoleBreaksTheMessage) {
  RecordingSink sink;
  auto scanner = MakeEmailScanner(sink);
  const std::string first = kHead + "\r\nbody\r\n";
  // This test calls Feed itself instead of FeedInChunks, so fedTo is raised far enough that no
  // claim counts as ahead of the feed.
  sink.fedTo = 1 << 20;
  scanner->Feed(0, {reinterpret_cast<const std::uint8_t *>(first.data()), first.size()});
  const std::string after = "lost\r\n";
  // The first Feed stopped at first.size() and this one starts at 4096, which leaves a gap between
  // them.
  scanner->Feed(4096, {reinterpret_cast<const std::uint8_t *>(after.data()), after.size()});
  scanner->Finish();
  ASSERT_EQ(sink.documents.size(), 1u);
  // The message breaks at the gap: it is partial, ends where the first bytes stopped, and "lost"
  // is never added to it.
  EXPECT_EQ(sink.documents[0].summary.state, DocumentState::kPartial);
  EXPECT_EQ(sink.documents[0].summary.end, first.size());
  EXPECT_EQ(sink.documents[0].lines.back(), "body");
}

TEST(EmailScannerTest, ChunkSizeDoesNotChangeTheResult) {
  // Layout: 1000 bytes of non-mail text, one multipart message cut by NULs, padding, then a second
  // plain message.
  std::string disk =
      std::string(1000, 'x') + "\n" + kHead +
      "Subject: =?utf-8?B?xZ7DoG4=?=\r\n"
      "Content-Type: multipart/alternative; boundary=\"=_b\"\r\n\r\n--=_b\r\n"
      "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
      "Bun=C4=83 ziua, prieteni de=\r\n departe\r\n--=_b\r\nContent-Type: text/html\r\n\r\n<p>no</p>\r\n--=_b--\r\n" +
      std::string(3, '\0');
  // For example, a 1400-byte string becomes (1400 + 511) / 512 * 512 = 1536 bytes.
  disk.resize((disk.size() + 511) / 512 * 512, '\0');  // the next file starts at a sector
  disk += "From: c\r\nTo: d\r\nDate: e\r\n\r\nlast\r\n";
  RecordingSink whole;
  // A single Feed of the whole string serves as the reference every chunked run must match.
  FeedInChunks(MakeEmailScanner, whole, disk, 0);
  // Both Subject lines are shown, the second decoded. The HTML alternative is dropped, and the
  // quoted-printable soft break joins "de" and "departe".
  EXPECT_EQ(Text(whole),
            kHeadLines + "\nSubject: Şàn\nBună ziua, prieteni de departe\n--\nFrom: c\nTo: d\nDate: e\nlast");
  // These sizes cut the input inside encoded words, quoted-printable escapes, boundaries and
  // header lines. Every run must still give the same text, offsets and claims, and never claim
  // past the bytes fed.
  for (std::size_t chunk : {1u, 2u, 7u, 100u, 512u, 4095u}) {
    RecordingSink sink;
    FeedInChunks(MakeEmailScanner, sink, disk, chunk);
    EXPECT_EQ(Text(sink), Text(whole)) << chunk;
    ASSERT_EQ(sink.documents.size(), 2u) << chunk;
    EXPECT_EQ(sink.documents[0].offset, whole.documents[0].offset) << chunk;
    EXPECT_EQ(sink.documents[1].offset, whole.documents[1].offset) << chunk;
    EXPECT_EQ(sink.claims, whole.claims) << chunk;
    EXPECT_FALSE(sink.claimedAheadOfFeed) << chunk;
  }
}

TEST(EmailScannerTest, LongLinesAreCutNotHeld) {
  const std::string longSubject(200 * 1024, 's');
  RecordingSink sink;
  // Feeding 4096-byte chunks at offset 0 means each long line arrives across many Feed calls.
  FeedInChunks(
      MakeEmailScanner, sink,
      "From: a\r\nTo: b\r\nSubject: " + longSubject + "\r\n\r\n" + std::string(150 * 1024, 'b') + "\r\nend\r\n", 4096,
      0);
  ASSERT_EQ(sink.documents.size(), 1u);
  const auto &lines = sink.documents[0].lines;
  ASSERT_GE(lines.size(), 4u);
  // From and To come first, so lines[2] holds the start of the 200 KiB Subject.
  EXPECT_EQ(lines[2].substr(0, 12), "Subject: sss");
  // The 200 KiB and 150 KiB lines must reach the sink only as pieces of at most 64 KiB.
  for (const std::string &line : lines) EXPECT_LE(line.size(), 64u * 1024);
  // The short line after the long body still arrives, and it arrives last.
  EXPECT_EQ(lines.back(), "end");
}

TEST(EmailScannerTest, RandomBytesNeverBreakTheRules) {
  // A fixed seed makes every round, and any failure, repeat exactly.
  std::mt19937 random(5);
  const char *pieces[] = {"\nFrom: a\nTo: b\nSubject: c\n\n",
                          "\n--b\n",
                          "\n--b--\n",
                          "=?utf-8?b?",
                          "=\n",
                          "=C3",
                          "\nContent-Type: multipart/mixed; boundary=b\n",
                          "\nContent-Transfer-Encoding: base64\n",
                          "\nFrom x Mon 1\n",
                          "\n\n"};
  for (int round = 0; round < 200; ++round) {
    std::string disk;
    const int length = 1 + random() % 2000;
    for (int i = 0; i < length; ++i) {
      // About one position in ten appends a structural piece. The others append a lowercase letter
      // three times in four, otherwise a random byte.
      if (random() % 10 == 0) {
        disk += pieces[random() % std::size(pieces)];
      } else {
        disk += static_cast<char>(random() % 4 ? 'a' + random() % 26 : random());
      }
    }
    RecordingSink sink;
    // Chunk sizes from 1 to 600 cut the pieces at varied places.
    FeedInChunks(MakeEmailScanner, sink, disk, 1 + random() % 600);
    EXPECT_FALSE(sink.claimedAheadOfFeed);
    EXPECT_FALSE(sink.lineAfterEnd);
    for (const RecordedDocument &doc : sink.documents) {
      // Every started document must have been ended, and each of its lines must pass
      // WellFormedLine.
      EXPECT_TRUE(doc.ended);
      for (const std::string &line : doc.lines) EXPECT_TRUE(WellFormedLine(line)) << round;
    }
  }
}

}  // namespace
}  // namespace orlamo::documents
