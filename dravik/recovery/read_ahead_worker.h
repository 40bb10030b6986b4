#pragma once
// One background thread that performs one device read at a time, so the
// next stretch of the disk is read while the current one is classified.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/block_device.h"

namespace orlamo {

class ReadAheadWorker {
 public:
  ReadAheadWorker();
  ~ReadAheadWorker();
  ReadAheadWorker(const ReadAheadWorker &) = delete;
  ReadAheadWorker &operator=(const ReadAheadWorker &) = delete;

  // Starts reading; the caller must not touch the device or the buffer
  // until Wait() returned. Only one read is in flight at a time.
  void Start(BlockDevice &device, std::uint64_t offset, std::uint8_t *buffer, std::size_t length);
  // Blocks until the read started last is done and returns its outcome.
  ReadOutcome Wait();
  // True when no read is in flight, or the one started last is done.
  bool Idle();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  BlockDevice *device_ = nullptr;
  std::uint64_t offset_ = 0;
  std::uint8_t *buffer_ = nullptr;
  std::size_t length_ = 0;
  ReadOutcome outcome_;
  bool pending_ = false;  // a read was started and not yet collected
  bool done_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace orlamo
