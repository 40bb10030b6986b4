#include "dravik/recovery/read_pipeline.h"

namespace orlamo {

ReadPipeline::ReadPipeline(BlockDevice *device, Range range, MessagePump &pump, Stage stage,
                           FailedBlockReading failedBlocks)
    : reader_(device, range.firstSector, range.endSector, failedBlocks),
      pump_(pump),
      classify_(stage == Stage::kClassify) {
  for (int i = 0; i < kStretchesInFlight; ++i) {
    slots_.push_back(std::make_unique<Slot>());
    free_.push_back(slots_.back().get());
  }
  if (classify_) classifierThread_ = std::jthread([this](std::stop_token stop) { ClassifyAhead(stop); });
  readerThread_ = std::jthread([this](std::stop_token stop) { ReadAhead(stop); });
}

ReadPipeline::~ReadPipeline() {
  readerThread_.request_stop();
  classifierThread_.request_stop();
  std::unique_lock lock(mutex_);
  while (!readerReturned_) WaitPumping(stretchRead_, lock);
}

const PipelineBlock *ReadPipeline::Next() {
  pump_.PumpOneMessage();
  // A Stop the window had waiting ends the pass before another block.
  if (StopWanted()) return nullptr;
  std::unique_lock lock(mutex_);
  if (!WaitForHead(lock)) return nullptr;
  Slot &slot = *ready_.front();
  const int k = taken_++;
  if (classify_) {
    // Classify what is still waiting until this block is done, rather than
    // sit idle while the worker finishes it.
    while (!slot.done[static_cast<std::size_t>(k)]) {
      const Claim claim = ClaimBlock();
      if (claim.slot != nullptr) {
        Classify(lock, claim, passClassifier_);
      } else {
        blockDone_.wait(lock);
      }
    }
  }
  current_.source = slot.stretch.Block(k);
  current_.classified = classify_ ? &slot.classified[static_cast<std::size_t>(k)] : nullptr;
  return &current_;
}

// Makes the front of the queue a stretch with a block left to take, handing
// the one taken whole back to the reader. False once reading has ended.
bool ReadPipeline::WaitForHead(std::unique_lock<std::mutex> &lock) {
  for (;;) {
    if (!ready_.empty() && taken_ >= ready_.front()->stretch.count) {
      free_.push_back(ready_.front());
      ready_.pop_front();
      taken_ = 0;
      slotFree_.notify_one();
      continue;
    }
    if (!ready_.empty()) return true;
    if (readingDone_ || StopWanted()) return false;
    WaitPumping(stretchRead_, lock);
  }
}

// Waits for a change for at most kPumpEvery; when none came, pumps the
// window's messages without the lock.
void ReadPipeline::WaitPumping(std::condition_variable_any &change, std::unique_lock<std::mutex> &lock) {
  if (change.wait_for(lock, kPumpEvery) == std::cv_status::no_timeout) return;
  lock.unlock();
  pump_.PumpOneMessage();
  lock.lock();
}

void ReadPipeline::ReadAhead(std::stop_token stop) {
  ReadStretches(stop);
  {
    std::lock_guard lock(mutex_);
    readerReturned_ = true;
  }
  stretchRead_.notify_all();
}

void ReadPipeline::ReadStretches(std::stop_token stop) {
  for (;;) {
    Slot *slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      // The wait gives the predicate's value even once stop is requested.
      if (!slotFree_.wait(lock, stop, [this] { return !free_.empty(); }) || stop.stop_requested()) return;
      slot = free_.front();
      free_.pop_front();
    }
    // The device is read without the lock: the pass goes on meanwhile.
    const bool more = reader_.Fill(slot->stretch, stop);
    {
      std::lock_guard lock(mutex_);
      slot->claimed = 0;
      slot->done.fill(false);
      if (slot->stretch.count > 0) {
        ready_.push_back(slot);
      } else {
        free_.push_back(slot);
      }
      readingDone_ = !more;
    }
    stretchRead_.notify_all();
    if (!more) return;
  }
}

void ReadPipeline::ClassifyAhead(std::stop_token stop) {
  SectorClassifier classifier;
  std::unique_lock lock(mutex_);
  for (;;) {
    Claim claim;
    if (!stretchRead_.wait(lock, stop, [&] { return (claim = ClaimBlock()).slot != nullptr; })) return;
    Classify(lock, claim, classifier);
  }
}

// The first block of the queue that nobody classifies yet, in disk order.
ReadPipeline::Claim ReadPipeline::ClaimBlock() {
  for (Slot *slot : ready_)
    if (slot->claimed < slot->stretch.count) return {slot, slot->claimed++};
  return {};
}

// Classifies the claimed block without the lock. The slot cannot go back to
// the reader meanwhile: the pass takes a block only once it is done.
void ReadPipeline::Classify(std::unique_lock<std::mutex> &lock, Claim claim, SectorClassifier &classifier) {
  lock.unlock();
  ClassifyBlock(claim.slot->stretch.Block(claim.k).bytes, kBlockSectors, classifier,
                claim.slot->classified[static_cast<std::size_t>(claim.k)]);
  lock.lock();
  claim.slot->done[static_cast<std::size_t>(claim.k)] = true;
  blockDone_.notify_one();
}

}  // namespace orlamo
