/*
 * Runs one background thread that carries out a single requested device read at a time. Start
 * stores the request under the mutex and wakes the thread. Run copies the request, reads without
 * the lock and publishes the outcome with done_. Wait blocks on done_ and clears pending_, and
 * Idle says whether Wait would return at once.
 */
#include "dravik/recovery/read_ahead_worker.h"

namespace orlamo {

// The thread starts here; thread_ is the last member, so every field Run touches is already
// initialized.
ReadAheadWorker::ReadAheadWorker() : thread_([this] { Run(); }) {}

ReadAheadWorker::~ReadAheadWorker() {
  {
    std::lock_guard lock(mutex_);
    // Only seen between reads: a read in flight finishes first, and join waits for it.
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ReadAheadWorker::Start(BlockDevice &device, std::uint64_t offset, std::uint8_t *buffer, std::size_t length) {
  {
    std::lock_guard lock(mutex_);
    device_ = &device;
    offset_ = offset;
    buffer_ = buffer;
    length_ = length;
    pending_ = true;
    done_ = false;
  }
  changed_.notify_all();
}

ReadOutcome ReadAheadWorker::Wait() {
  std::unique_lock lock(mutex_);
  // With no read started, returns a default outcome without blocking.
  if (!pending_) return {};
  changed_.wait(lock, [this] { return done_; });
  pending_ = false;
  return outcome_;
}

bool ReadAheadWorker::Idle() {
  std::lock_guard lock(mutex_);
  return !pending_ || done_;
}

void ReadAheadWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return quit_ || (pending_ && !done_ && device_ != nullptr); });
    if (quit_) return;
    BlockDevice *device = device_;
    const std::uint64_t offset = offset_;
    std::uint8_t *buffer = buffer_;
    const std::size_t length = length_;
    // Cleared so that the predicate needs a new Start before the thread reads again.
    device_ = nullptr;
    lock.unlock();
    const ReadOutcome outcome = device->ReadAt(offset, buffer, length);
    lock.lock();
    outcome_ = outcome;
    done_ = true;
    changed_.notify_all();
  }
}

}  // namespace orlamo
