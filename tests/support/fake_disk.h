#pragma once
// A disk in memory for the tests: bad sectors, a size that may be unknown,
// and a log of every read it served.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/block_device.h"
#include "platform/raw_device.h"

namespace orlamo::testing {

struct ReadCall {
  std::uint64_t offset;
  std::size_t length;
};

class FakeDisk final : public BlockDevice {
 public:
  explicit FakeDisk(std::vector<std::uint8_t> bytes, std::string path = "fake")
      : bytes_(std::move(bytes)), path_(std::move(path)) {}

  // The same bytes, size and bad sectors, with an empty read log.
  FakeDisk(const FakeDisk &other)
      : BlockDevice(), bytes_(other.bytes_), base_(other.base_), path_(other.path_), bad_(other.bad_),
        sizeKnown_(other.sizeKnown_) {}
  FakeDisk &operator=(const FakeDisk &) = delete;

  static std::shared_ptr<FakeDisk> OfSectors(std::uint64_t sectors) {
    return std::make_shared<FakeDisk>(std::vector<std::uint8_t>(sectors * 512));
  }
  // A disk of firstStored + stored sectors that keeps only the last `stored`
  // in memory; the sectors before them read as zeros. Lets a test read at
  // offsets past 2 TiB. Sector numbers stay absolute everywhere.
  static std::shared_ptr<FakeDisk> OfSectorsAt(std::uint64_t firstStored, std::uint64_t stored) {
    auto disk = OfSectors(stored);
    disk->base_ = firstStored * 512;
    return disk;
  }

  void MarkBad(std::uint64_t sector) { bad_.insert(sector); }
  void MarkBadRange(std::uint64_t first, std::uint64_t count) {
    for (std::uint64_t s = first; s < first + count; ++s) bad_.insert(s);
  }
  void HideSize() { sizeKnown_ = false; }
  // Every read that reaches `sector` or beyond fails with `error` there: a
  // disk that dropped off the bus (ENXIO) or stopped answering (EIO).
  void FailFrom(std::uint64_t sector, int error) {
    failError_ = error;
    failFrom_ = sector;
  }
  // The size the disk says it has from now on, as one that was swapped or
  // shrank under a pass.
  void ChangeSize(std::uint64_t bytes) { changedSize_ = bytes; }
  // A 4Kn disk counts its sectors, and its tables, in 4096 bytes.
  void SetLogicalSectorSize(std::uint32_t bytes) { logicalSectorSize_ = bytes; }
  std::uint32_t LogicalSectorSize() const override { return logicalSectorSize_; }
  std::uint8_t *Sector(std::uint64_t n) { return bytes_.data() + (n * 512 - base_); }
  std::vector<std::uint8_t> &Bytes() { return bytes_; }
  // A copy: a read-ahead thread may still be adding to the log.
  std::vector<ReadCall> Reads() const {
    std::lock_guard lock(readsMutex_);
    return reads_;
  }

  // Delivers bytes up to the first bad sector (EIO) or the end of the disk.
  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    {
      std::lock_guard lock(readsMutex_);
      reads_.push_back({offset, length});
    }
    ReadOutcome out;
    const std::uint64_t end = std::min<std::uint64_t>(offset + length, base_ + bytes_.size());
    for (std::uint64_t at = offset; at < end; at = (at / 512 + 1) * 512) {
      if (at / 512 >= failFrom_) {
        out.error = failError_;
        return out;
      }
      if (bad_.count(at / 512)) {
        out.error = EIO;
        return out;
      }
      const std::uint64_t stop = std::min<std::uint64_t>((at / 512 + 1) * 512, end);
      if (at >= base_) {
        std::memcpy(buffer + (at - offset), bytes_.data() + (at - base_), stop - at);
      } else {
        std::memset(buffer + (at - offset), 0, stop - at);
      }
      out.bytes += stop - at;
    }
    return out;
  }
  std::optional<std::uint64_t> SizeInBytes() const override {
    if (!sizeKnown_) return std::nullopt;
    if (const std::uint64_t changed = changedSize_; changed != 0) return changed;
    return base_ + bytes_.size();
  }
  const std::string &Path() const override { return path_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t base_ = 0;  // byte offset that bytes_[0] stands for
  std::string path_;
  std::set<std::uint64_t> bad_;
  bool sizeKnown_ = true;
  std::atomic<std::uint64_t> failFrom_{UINT64_MAX};
  std::atomic<int> failError_{EIO};
  std::atomic<std::uint64_t> changedSize_{0};
  std::uint32_t logicalSectorSize_ = 512;
  mutable std::mutex readsMutex_;
  std::vector<ReadCall> reads_;
};

// A view of a shared FakeDisk, so a test keeps its hand on the disk after
// the drive table took ownership of the device.
class SharedFakeDisk final : public BlockDevice {
 public:
  explicit SharedFakeDisk(std::shared_ptr<FakeDisk> disk) : disk_(std::move(disk)) {}
  ReadOutcome ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t length) override {
    return disk_->ReadAt(offset, buffer, length);
  }
  std::optional<std::uint64_t> SizeInBytes() const override { return disk_->SizeInBytes(); }
  const std::string &Path() const override { return disk_->Path(); }
  std::uint32_t LogicalSectorSize() const override { return disk_->LogicalSectorSize(); }

 private:
  std::shared_ptr<FakeDisk> disk_;
};

// An opener for PhysicalDrives: path "fake<n>" opens disks[n]; anything else fails.
class FakeOpener {
 public:
  explicit FakeOpener(std::vector<std::shared_ptr<FakeDisk>> disks) : disks_(std::move(disks)) {}
  OpenResult operator()(const std::string &path) const {
    for (std::size_t n = 0; n < disks_.size(); ++n)
      if (path == "fake" + std::to_string(n)) return {std::make_unique<SharedFakeDisk>(disks_[n]), 0};
    return {nullptr, ENOENT};
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (std::size_t n = 0; n < disks_.size(); ++n) paths.push_back("fake" + std::to_string(n));
    return paths;
  }

 private:
  std::vector<std::shared_ptr<FakeDisk>> disks_;
};

}  // namespace orlamo::testing
