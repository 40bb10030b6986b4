/*
 * Tests that BlockSweeper, which reads and classifies blocks ahead, returns for each block the
 * same read result and classification as ReadSectors followed by ClassifyBlock. The disk holds a
 * mixed corpus with single bad sectors and a bad run.
 */
#include "dravik/recovery/block_sweeper.h"

#include <gtest/gtest.h>

#include "dravik/disk/sector_reader.h"
#include "dravik/recovery/classifier_corpus.h"
#include "tests/support/drive_under_test.h"

namespace orlamo::testing {
namespace {

// Pieces are compared by kind and length only, alongside the whole text and document outputs.
bool SameBlock(const ClassifiedBlock &a, const ClassifiedBlock &b) {
  if (a.pieces.size() != b.pieces.size() || a.text != b.text || a.document != b.document) return false;
  for (std::size_t i = 0; i < a.pieces.size(); ++i)
    if (a.pieces[i].kind != b.pieces[i].kind || a.pieces[i].length != b.pieces[i].length) return false;
  return true;
}

// Classifying ahead on two threads must give, block for block, what reading
// and classifying one block at a time gives.
TEST(BlockSweeper, GivesWhatOneBlockAtATimeGives) {
  const std::uint64_t sectors = 9050;
  DriveUnderTest drive(FakeDisk::OfSectors(sectors));
  const auto corpus = classifier::MakeMixedCorpus(static_cast<int>(sectors), 11);
  for (std::uint64_t s = 0; s < sectors; ++s) std::copy(corpus[s].begin(), corpus[s].end(), drive.disk->Sector(s));
  for (std::uint64_t bad : {0, 2150, 4001, 4002, 6999}) drive.disk->MarkBad(bad);
  drive.disk->MarkBadRange(7300, 450);
  const DriveUnderTest twin = drive.Twin();
  const DriveHandleTable &handles = twin.handles;
  const DriveDescriptor &base = twin.base;
  NoPump pump;
  // The test runs once with failed blocks left unclassified and once with them classified anyway.
  for (const bool classifyFailed : {false, true}) {
    BlockSweeper sweeper(drive.handles, drive.base, drive.pump);
    SectorClassifier classifier;
    ClassifiedBlock expected;
    std::vector<std::uint8_t> block(kBlockBytes);
    // Reads 300 sectors past the 9050-sector disk, so the partial block at 9000 and the blocks
    // past the end are compared as well.
    for (std::uint32_t relative = 0; relative < sectors + 300; relative += kBlockSectors) {
      DriveDescriptor request = base;
      request.relativeSectors = relative;
      request.numSectors = kBlockSectors;
      const bool ok = ReadSectors(handles, request, block.data(), pump);
      const BlockSweeper::Swept swept = sweeper.Next(relative, classifyFailed);
      ASSERT_EQ(swept.ok, ok) << relative;
      // A failed block yields no classification unless classifyFailed is set.
      if (!ok && !classifyFailed) {
        EXPECT_EQ(swept.block, nullptr);
        continue;
      }
      ClassifyBlock(block.data(), kBlockSectors, classifier, expected);
      ASSERT_NE(swept.block, nullptr);
      ASSERT_TRUE(SameBlock(*swept.block, expected)) << relative << (classifyFailed ? " classifying failed" : "");
    }
  }
}

}  // namespace
}  // namespace orlamo::testing
