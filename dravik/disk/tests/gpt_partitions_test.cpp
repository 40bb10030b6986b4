// The entries a GPT listing keeps, whatever the table holds: libblkid drops
// most bad entries itself, these are the ones that must not get through
// should it let one pass.

#include "dravik/disk/gpt_partitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlamo {
namespace {

struct ListCase {
  const char *name;
  std::vector<GptEntry> entries;
  std::optional<std::uint64_t> diskSectors;
  std::vector<GptEntry> listed;
};

std::vector<GptEntry> Listed(const std::vector<GptEntry> &entries, std::optional<std::uint64_t> diskSectors,
                             int &letterIndex, DriveTree &tree, std::size_t *leftOut = nullptr) {
  DriveDescriptor disk;
  disk.drive = 0x81;
  PartitionPublisher publisher(tree, 0, 2, letterIndex);
  // No such drive: nothing is found in the partitions, they are "Unknown".
  const std::size_t notListed =
      ListGptPartitions(GptTable{GptStatus::kFound, entries}, disk, "/nonexistent/disk.img", diskSectors, publisher);
  if (leftOut != nullptr) *leftOut = notListed;
  std::vector<GptEntry> listed;
  for (const TreeItem &item : tree.Items())
    listed.push_back({item.descriptor->ntRelativeSectors, item.descriptor->numSectors});
  return listed;
}

TEST(GptPartitionsTest, KeepsOnlyEntriesThatLieOnTheDisk) {
  constexpr std::uint64_t kFar = std::uint64_t{1} << 40;
  const ListCase cases[] = {
      {"table order kept", {{5000, 100}, {2048, 100}}, 10000, {{5000, 100}, {2048, 100}}},
      {"empty entry", {{2048, 0}, {4096, 10}}, 10000, {{4096, 10}}},
      {"ends at the last sector", {{9900, 100}}, 10000, {{9900, 100}}},
      {"ends one sector past the disk", {{9900, 101}}, 10000, {}},
      {"starts past the disk", {{kFar, 8}}, 10000, {}},
      {"size unknown: far entries kept", {{kFar, 8}}, std::nullopt, {{kFar, 8}}},
      {"start whose byte offset overflows", {{kSectorLimit, 8}}, std::nullopt, {}},
      {"start plus size wraps", {{2048, UINT64_MAX - 1000}}, std::nullopt, {}},
  };
  for (const ListCase &c : cases) {
    SCOPED_TRACE(c.name);
    int letterIndex = 0;
    DriveTree tree;
    EXPECT_EQ(Listed(c.entries, c.diskSectors, letterIndex, tree), c.listed);
  }
}

TEST(GptPartitionsTest, NamesNumbersAndCapsTheListedEntries) {
  std::vector<GptEntry> entries;
  for (std::uint64_t k = 0; k < kMaxGptPartitions + 10; ++k) entries.push_back({2048 + 8 * k, 8});
  int letterIndex = 3;  // three partitions on earlier disks
  DriveTree tree;
  std::size_t leftOut = 0;
  const std::vector<GptEntry> listed = Listed(entries, std::nullopt, letterIndex, tree, &leftOut);

  ASSERT_EQ(listed.size(), kMaxGptPartitions);
  // The ten past the most listed are counted, not lost without a word.
  EXPECT_EQ(leftOut, 10u);
  EXPECT_EQ(tree.Items().front().text, "Unknown Disk 1 on Hard Disk 2");
  EXPECT_EQ(tree.Items().back().text, "Unknown Disk " + std::to_string(kMaxGptPartitions) + " on Hard Disk 2");
  const DriveDescriptor &first = *tree.Items().front().descriptor;
  EXPECT_EQ(first.letterIndex, 3);
  EXPECT_EQ(first.drive, 0x81);
  EXPECT_EQ(first.type, DescriptorType::kPartition);
  EXPECT_EQ(first.table, PartitionTable::kGpt);
  EXPECT_EQ(letterIndex, static_cast<int>(3 + kMaxGptPartitions));
}

}  // namespace
}  // namespace orlamo
