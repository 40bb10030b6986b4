#pragma once
// A fake disk on drive 0x80 and what reading it needs.

#include <memory>

#include "dravik/disk/drive_descriptor.h"
#include "dravik/disk/drive_handle_table.h"
#include "tests/support/fake_disk.h"
#include "tests/support/no_pump.h"

namespace orlamo::testing {

struct DriveUnderTest {
  explicit DriveUnderTest(std::shared_ptr<FakeDisk> d, std::uint32_t partitionStart = 0) : disk(std::move(d)) {
    handles.Store(0x80, std::make_unique<SharedFakeDisk>(disk));
    base.drive = 0x80;
    base.ntRelativeSectors = partitionStart;
  }
  // The same bytes and bad sectors on a device of its own, to read beside
  // a reader that reads ahead on another thread.
  DriveUnderTest Twin() const { return DriveUnderTest(std::make_shared<FakeDisk>(*disk), base.ntRelativeSectors); }

  std::shared_ptr<FakeDisk> disk;
  DriveHandleTable handles;
  DriveDescriptor base;
  NoPump pump;
};

}  // namespace orlamo::testing
