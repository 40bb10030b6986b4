/*
 * Start publishes a job and bumps job_ under the mutex; the worker and, in Finish, the caller pull
 * block indices from the atomic next_, each with its own classifier, and Finish returns once the
 * worker sets workerDone_.
 */
#include "dravik/recovery/parallel_classifier.h"

#include "dravik/recovery/block_reader.h"

namespace orlamo {

ParallelClassifier::ParallelClassifier() : thread_([this] { Run(); }) {}

ParallelClassifier::~ParallelClassifier() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ParallelClassifier::Start(const std::uint8_t *blocks, int count, std::vector<ClassifiedBlock> &out) {
  if (out.size() < static_cast<std::size_t>(count)) out.resize(static_cast<std::size_t>(count));
  {
    std::lock_guard lock(mutex_);
    blocks_ = blocks;
    count_ = count;
    out_ = &out;
    next_ = 0;
    // Cleared so that Finish waits for this job's worker, not an earlier one's.
    workerDone_ = false;
    ++job_;
  }
  changed_.notify_all();
}

void ParallelClassifier::Finish() {
  Share(mine_);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return workerDone_; });
}

// Takes blocks until none is left.
void ParallelClassifier::Share(SectorClassifier &classifier) {
  // Each fetch-add gives out one index: with count_ 3, the two threads take 0, 1 and 2 between
  // them, then both read 3 or more and stop.
  for (int i = next_++; i < count_; i = next_++)
    ClassifyBlock(blocks_ + static_cast<std::size_t>(i) * kBlockBytes, kBlockSectors, classifier,
                  (*out_)[static_cast<std::size_t>(i)]);
}

void ParallelClassifier::Run() {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return quit_ || job_ != seen; });
    if (quit_) return;
    seen = job_;
    lock.unlock();
    Share(workers_);
    lock.lock();
    workerDone_ = true;
    changed_.notify_all();
  }
}

}  // namespace orlamo
