/*
 * Checks the gzip scanner on streams built by BuildGzip and fed in pieces through the testing
 * RecordingSink. The checks cover the recorded documents' offsets, lines, kind, end state and end,
 * and the claimed byte ranges. Scan feeds at a chosen base offset and piece size and returns the
 * documents. The tests cover header fields and junk before a stream, claims that cover exactly the
 * stream, cut or mismatched streams, binary and 8-bit content, and a stream whose decompressed
 * output must be capped.
 */
#include "dravik/recovery/documents/gzip_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dravik/recovery/documents/tests/recording_sink.h"
#include "dravik/recovery/documents/tests/zip_builder.h"

namespace orlamo::documents {
namespace {

using testing::BuildGzip;
using testing::FeedInPieces;
using testing::GzipOptions;
using testing::RecordingSink;
using L = std::vector<std::string>;

// base is the offset at which the first byte is fed; the document offsets below are checked
// against it.
std::vector<testing::RecordedDocument> Scan(std::string_view bytes, std::size_t piece, std::uint64_t base = 0) {
  RecordingSink sink;
  auto scanner = MakeGzipScanner(sink);
  FeedInPieces(*scanner, sink, bytes, piece, base);
  return sink.Documents();
}

TEST(GzipScannerTest, ReadsTextStreamsWithAnyHeaderFields) {
  const std::string text = "first line\r\nsecond line\n\nthird\n";
  const GzipOptions options[] = {{}, {"notes.txt", "", "", false}, {"notes.txt", "a comment", "AB\x04\x00wxyz", true}};
  // The junk opens with the gzip magic bytes but is no valid stream, so the document must begin
  // after it, at 1000 + 11.
  const std::string junk("\x1f\x8b\x08\xff junk \x1f\x8b", 11);
  for (const GzipOptions &option : options) {
    const std::string gz = BuildGzip(text, option);
    for (std::size_t piece : {0, 1, 7, 512}) {
      const auto documents = Scan(junk + gz + "after", piece, 1000);
      ASSERT_EQ(documents.size(), 1u) << option.name << " in pieces of " << piece;
      EXPECT_EQ(documents[0].offset, 1000 + junk.size());
      EXPECT_EQ(documents[0].lines, (L{"first line", "second line", "third"}));
      ASSERT_TRUE(documents[0].summary);
      EXPECT_EQ(documents[0].summary->kind, DocumentKind::kGz);
      EXPECT_EQ(documents[0].summary->state, DocumentState::kComplete);
      // The end falls right after the stream, so the trailing "after" is not part of the document.
      EXPECT_EQ(documents[0].summary->end, 1000 + junk.size() + gz.size());
    }
  }
}

TEST(GzipScannerTest, ClaimsTheWholeStream) {
  const std::string gz = BuildGzip("claimed text\n", {"n.txt", "", "", false});
  RecordingSink sink;
  auto scanner = MakeGzipScanner(sink);
  FeedInPieces(*scanner, sink, "ab" + gz + "cd", 3);
  // Each flag stands for one byte. The input is "ab" + gz + "cd", which is gz.size() + 4 bytes.
  std::vector<bool> claimed(gz.size() + 4, false);
  for (const auto &[from, to] : sink.claims) {
    for (std::uint64_t at = from; at < to; ++at) claimed[at] = true;
  }
  // Only the stream's own bytes, 2 up to 2 + gz.size(), may be claimed. This indexing relies on
  // the feed starting at offset 0.
  for (std::size_t at = 0; at < claimed.size(); ++at) EXPECT_EQ(claimed[at], at >= 2 && at < 2 + gz.size()) << at;
}

// A cut stream keeps its text up to the cut; a wrong trailer makes the document partial.
TEST(GzipScannerTest, DamageMakesThePartialState) {
  std::string text;
  std::mt19937 random(3);
  // Random numbers keep the text from compressing to almost nothing, so half the stream still
  // carries a good share of the lines.
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " " + std::to_string(random()) + "\n";
  const std::string gz = BuildGzip(text);
  std::string badCrc = gz;
  // A gzip trailer is the CRC-32 followed by the 4-byte size, so this flips one bit of the CRC
  // while leaving the deflate data intact.
  badCrc[gz.size() - 8] = static_cast<char>(badCrc[gz.size() - 8] ^ 1);
  struct DamageCase {
    const char *name;
    std::string bytes;
    bool allLines;
  };
  // A stream cut in half gives some lines but not all 2000. A bad CRC gives all 2000 lines, yet
  // both cases must be partial.
  const DamageCase cases[] = {{"cut", gz.substr(0, gz.size() / 2), false}, {"trailer", badCrc, true}};
  for (const DamageCase &c : cases) {
    for (std::size_t piece : {0, 1}) {
      const auto documents = Scan(c.bytes, piece);
      ASSERT_EQ(documents.size(), 1u) << c.name;
      EXPECT_EQ(documents[0].summary->state, DocumentState::kPartial) << c.name;
      ASSERT_GT(documents[0].lines.size(), 100u) << c.name;
      EXPECT_EQ(documents[0].lines[0].substr(0, 7), "line 0 ");
      EXPECT_EQ(documents[0].lines.size() == 2000, c.allLines) << c.name;
    }
  }
}

TEST(GzipScannerTest, BinaryContentIsNotKept) {
  std::string binary;
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) binary += static_cast<char>(random());
  // This is mostly NUL bytes with a little text, so its content is binary even though it
  // decompresses cleanly.
  std::string tarLike = "file.txt" + std::string(100, '\0') + "0000644" + std::string(400, '\0') + "hello\n";
  const std::string text = BuildGzip("after the binary ones\n");
  for (std::size_t piece : {0, 1, 512}) {
    // Neither binary stream may yield a document; only the third stream's text is kept.
    const auto documents = Scan(BuildGzip(binary) + BuildGzip(tarLike) + text, piece);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].lines, L{"after the binary ones"});
  }
}

TEST(GzipScannerTest, EightBitTextIsReadAsLatin1) {
  const auto documents = Scan(BuildGzip("caf\xE9 cr\xE8me\n"), 0);
  ASSERT_EQ(documents.size(), 1u);
  // Each Latin-1 byte comes out re-encoded as two UTF-8 bytes.
  EXPECT_EQ(documents[0].lines, L{"caf\xC3\xA9 cr\xC3\xA8me"});
}

TEST(GzipScannerTest, ABombIsCapped) {
  // 64 MiB of one repeated byte compresses to a tiny stream.
  const std::string huge(64u << 20, 'a');
  const std::string gz = BuildGzip(huge);
  RecordingSink sink;
  // Lines are not kept, so the check below reads the bomb's lineBytes rather than its stored
  // lines.
  sink.keepLines = false;
  auto scanner = MakeGzipScanner(sink);
  FeedInPieces(*scanner, sink, gz + BuildGzip("next\n"), 65536);
  ASSERT_EQ(sink.order.size(), 2u);
  const auto &bomb = sink.documents[sink.order[0]];
  EXPECT_EQ(bomb.summary->state, DocumentState::kPartial);
  // Output is capped at the larger of 1 MiB and 100 times the compressed size, and must also stay
  // below a quarter of the real 64 MiB.
  EXPECT_LE(bomb.lineBytes, std::max<std::uint64_t>(1u << 20, 100 * gz.size()));
  EXPECT_LT(bomb.lineBytes, huge.size() / 4);
  // The stream after the capped one is still read in full: 4 bytes, "next".
  EXPECT_EQ(sink.documents[sink.order[1]].lineBytes, 4u);
}

}  // namespace
}  // namespace orlamo::documents
