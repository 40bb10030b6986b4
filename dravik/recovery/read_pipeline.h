#pragma once
// The blocks of a pass in disk order, read ahead and classified ahead.
//
// One thread reads stretches of blocks from the disk (StretchReader) into a
// queue of a few stretches; the blocks of the queued stretches are
// classified by a worker thread and by the pass's own thread while it
// waits; the pass takes the blocks one by one in disk order and appends
// them on its own thread. The raw bytes of every block come with it, so a
// pass that judges sectors in its own way can take the blocks without
// classification.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "dravik/disk/message_pump.h"
#include "dravik/recovery/classified_block.h"
#include "dravik/recovery/stretch_reader.h"

namespace orlamo {

// Stretches read ahead of the pass: one being read, one being classified,
// one being appended.
constexpr int kStretchesInFlight = 3;
// How often the window's messages are pumped while the pass waits for the
// disk: a failing disk may take seconds or minutes over one read, and the
// window must go on answering (its Stop button first of all).
constexpr std::chrono::milliseconds kPumpEvery{50};

struct PipelineBlock {
  SourceBlock source;
  // What the classifier kept of all 100 sectors (the bytes that did not
  // arrive read as zeros); null when the pipeline does not classify.
  const ClassifiedBlock *classified = nullptr;
};

class ReadPipeline {
 public:
  enum class Stage { kClassify, kRawOnly };

  struct Range {
    std::uint64_t firstSector = 0;
    // Blocks start below this sector; the device's end also ends the range.
    std::uint64_t endSector = std::numeric_limits<std::uint64_t>::max();
  };

  // `device` may be null: every block then fails. The pump runs once per
  // block, and every kPumpEvery while the pass waits for the disk.
  ReadPipeline(BlockDevice *device, Range range, MessagePump &pump, Stage stage = Stage::kClassify,
               FailedBlockReading failedBlocks = FailedBlockReading::kUpToTheError);
  // Waits, pumping, for a read still under way: a read cannot be broken off.
  ~ReadPipeline();
  ReadPipeline(const ReadPipeline &) = delete;
  ReadPipeline &operator=(const ReadPipeline &) = delete;

  // The next block in disk order, valid until the next call; null once the
  // range or the device has ended, or once `StopWhen`'s flag is set.
  const PipelineBlock *Next();
  // A pass's Stop: Next() then gives up waiting for the disk.
  void StopWhen(const std::atomic<bool> &stopRequested) { stopRequested_ = &stopRequested; }

 private:
  struct Slot {
    Stretch stretch;
    std::array<ClassifiedBlock, kStretchBlocks> classified;
    std::array<bool, kStretchBlocks> done{};
    int claimed = 0;
  };
  struct Claim {
    Slot *slot = nullptr;
    int k = 0;
  };

  void ReadAhead(std::stop_token stop);
  void ReadStretches(std::stop_token stop);
  void ClassifyAhead(std::stop_token stop);
  Claim ClaimBlock();
  void Classify(std::unique_lock<std::mutex> &lock, Claim claim, SectorClassifier &classifier);
  bool WaitForHead(std::unique_lock<std::mutex> &lock);
  void WaitPumping(std::condition_variable_any &change, std::unique_lock<std::mutex> &lock);
  bool StopWanted() const { return stopRequested_ != nullptr && stopRequested_->load(); }

  StretchReader reader_;
  MessagePump &pump_;
  const bool classify_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::mutex mutex_;
  // One per kind of waiter, so that a change wakes only the thread it
  // concerns: every wake-up is a system call and a switch of threads.
  std::condition_variable_any stretchRead_;  // or reading ended: the worker and the pass wait
  std::condition_variable_any blockDone_;    // the pass waits for its block
  std::condition_variable_any slotFree_;     // the reader waits
  std::deque<Slot *> free_;
  std::deque<Slot *> ready_;  // read, in disk order; the front is being taken
  int taken_ = 0;             // blocks of the front stretch handed out
  bool readingDone_ = false;
  bool readerReturned_ = false;
  const std::atomic<bool> *stopRequested_ = nullptr;
  SectorClassifier passClassifier_;
  PipelineBlock current_;
  // Last, so they stop before anything they use goes away.
  std::jthread classifierThread_;
  std::jthread readerThread_;
};

}  // namespace orlamo
