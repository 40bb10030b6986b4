// Bytes from a disk are anything: random bytes and damaged archives must
// never crash a scanner, and every document it starts it ends.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "dravik/recovery/documents/gzip_scanner.h"
#include "dravik/recovery/documents/tests/recording_sink.h"
#include "dravik/recovery/documents/tests/zip_builder.h"
#include "dravik/recovery/documents/zip_scanner.h"

namespace orlamo::documents {
namespace {

using testing::RecordingSink;
using ScannerMaker = std::function<std::unique_ptr<DocumentScanner>(DocumentSink &)>;

void ExpectEveryDocumentEnded(const RecordingSink &sink) {
  for (const auto &[id, document] : sink.documents) {
    ASSERT_TRUE(document.summary) << "document " << id << " never ended";
    EXPECT_LE(document.summary->offset, document.summary->end);
  }
}

std::string Fixtures() {
  using testing::ZipEntry;
  std::string fixtures = testing::BuildZip({{"mimetype", "application/vnd.oasis.opendocument.text", false},
                                            {"content.xml",
                                             "<office:document-content><office:body><office:text>"
                                             "<text:p>odf text</text:p></office:text></office:body>"
                                             "</office:document-content>"}})
                             .bytes;
  ZipEntry word{"word/document.xml",
                "<w:document><w:body><w:p><w:r><w:t>word text</w:t></w:r></w:p></w:body>"
                "</w:document>"};
  word.descriptor = ZipEntry::Descriptor::kSigned;
  fixtures += testing::BuildZip({word, {"notes.txt", "plain\n", false}}).bytes;
  fixtures += testing::BuildGzip("gzip text\nmore\n", {"a.txt", "c", "", true});
  // A member long enough to cross cluster boundaries, so that damage to it sets the joining of split data going.
  std::mt19937 random(1);
  std::string longText = "<w:document><w:body>";
  while (longText.size() < 96 * 1024) {
    longText += "<w:p><w:r><w:t>" + std::to_string(random()) + " " + std::to_string(random()) + "</w:t></w:r></w:p>";
  }
  fixtures += testing::BuildZip({{"word/document.xml", longText + "</w:body></w:document>"}}).bytes;
  return fixtures;
}

TEST(ScannerNoiseTest, RandomAndMutatedBytesNeverBreakAScanner) {
  const ScannerMaker makers[] = {MakeZipScanner, MakeGzipScanner};
  std::mt19937_64 random(20261213);
  std::string noise(4u << 20, '\0');
  for (char &c : noise) c = static_cast<char>(random());
  // Signatures sprinkled in the noise, so that headers with random fields are tried.
  for (std::size_t at = 0; at + 4 < noise.size(); at += 997)
    noise.replace(at, 4, at % 2 ? "PK\x03\x04" : "\x1f\x8b\x08\x00");
  const std::string fixtures = Fixtures();
  for (const ScannerMaker &make : makers) {
    RecordingSink sink;
    sink.keepLines = false;
    auto scanner = make(sink);
    testing::FeedInPieces(*scanner, sink, noise, 4096);
    ExpectEveryDocumentEnded(sink);
    for (int round = 0; round < 300; ++round) {
      std::string mutated = fixtures;
      const int changes = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < changes; ++i) mutated[random() % mutated.size()] = static_cast<char>(random());
      if (round % 3 == 0) {
        // A cluster moved elsewhere, as a file system splits a file.
        const std::size_t from = random() % (mutated.size() / 4096) * 4096;
        const std::string cluster = mutated.substr(from, 4096);
        mutated.erase(from, cluster.size());
        mutated.insert(random() % (mutated.size() / 4096) * 4096, cluster);
      }
      RecordingSink mutatedSink;
      auto mutatedScanner = make(mutatedSink);
      testing::FeedInPieces(*mutatedScanner, mutatedSink, mutated, 1 + random() % 4096);
      ExpectEveryDocumentEnded(mutatedSink);
    }
  }
}

}  // namespace
}  // namespace orlamo::documents
