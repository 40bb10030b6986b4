#pragma once
// A fake disk, the drives over it, a recording window and a destination
// folder: what every pass test starts from.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "dravik/disk/physical_drives.h"
#include "dravik/recovery/pass_context.h"
#include "dravik/recovery/recovery_output.h"
#include "tests/support/fake_disk.h"
#include "tests/support/fake_folder.h"
#include "tests/support/recording_window.h"
#include "tests/support/temp_dir.h"

namespace orlamo::testing {

// "Line 000042\r\n" and zero bytes after it reads as plain text of 13 bytes.
inline std::string LineText(std::uint64_t n) {
  char text[32];
  std::snprintf(text, sizeof text, "Line %06llu\r\n", static_cast<unsigned long long>(n));
  return text;
}

// The drive tree's record of a partition of the first disk: sectors
// [first, first + size).
inline DriveDescriptor PartitionItem(std::uint64_t first, std::uint64_t size,
                                     PartitionTable table = PartitionTable::kMbr) {
  DriveDescriptor d;
  d.drive = 0x80;
  d.type = DescriptorType::kPartition;
  d.ntRelativeSectors = first;
  d.numSectors = size;
  d.letterIndex = 0;
  d.table = table;
  return d;
}

class PassFixture : public ::testing::Test {
 protected:
  void MakeDisk(std::uint64_t sectors) { UseDisk(FakeDisk::OfSectors(sectors)); }
  // A disk whose sectors before `firstStored` read as zeros, for positions
  // past 2^32 sectors.
  void MakeDiskAt(std::uint64_t firstStored, std::uint64_t stored) {
    UseDisk(FakeDisk::OfSectorsAt(firstStored, stored));
  }
  void UseDisk(std::shared_ptr<FakeDisk> made) {
    disk = std::move(made);
    opener = std::make_unique<FakeOpener>(std::vector<std::shared_ptr<FakeDisk>>{disk});
    drives = std::make_unique<PhysicalDrives>(opener->Paths(), *opener);
  }
  void PutLine(std::uint64_t sector) {
    const std::string text = LineText(sector);
    std::copy(text.begin(), text.end(), disk->Sector(sector));
  }
  // Text expected from sectors [first, last) that carry a line.
  static std::string Lines(std::uint64_t first, std::uint64_t last, std::uint64_t step = 1) {
    std::string all;
    for (std::uint64_t s = first; s < last; s += step) all += LineText(s);
    return all;
  }
  // Every block is written before its status is shown: the write clock
  // moves on a second at every look.
  PassContext Context() {
    PassContext context{window, state, *drives, dest.Folder(), [this] { return clockSeconds++; }};
    context.writeClock = [this] { return writeSeconds++; };
    return context;
  }
  // The pass writes into `folder` (in memory) instead of the destination.
  static void WriteInto(PassContext &context, FakeFolder &folder) {
    context.openDestination = [&folder](const std::string &) {
      return FolderOpening{std::make_unique<FakeFolder>(folder), 0, NameRefusal::kNone};
    };
  }
  std::string TextOutput() const { return ReadFileBytes(dest.File(kTextFileName)); }
  std::string DocumentOutput() const { return ReadFileBytes(dest.File(kDocumentFileName)); }
  bool OutputsExist() const {
    return std::filesystem::exists(dest.File(kTextFileName)) || std::filesystem::exists(dest.File(kDocumentFileName));
  }

  std::shared_ptr<FakeDisk> disk;
  std::unique_ptr<FakeOpener> opener;
  std::unique_ptr<PhysicalDrives> drives;
  RecordingWindow window;
  PassState state;
  TempDir dest;
  std::int64_t clockSeconds = 1000;
  std::int64_t writeSeconds = 0;
};

}  // namespace orlamo::testing
