#pragma once
// Classifies a run of consecutive blocks on two threads: the caller's and
// one worker of its own. Every sector is judged on its own bytes, so the
// blocks can be classified in any order; the results come back in block
// order and are appended in disk order by the caller.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "dravik/recovery/classified_block.h"

namespace orlamo {

class ParallelClassifier {
 public:
  ParallelClassifier();
  ~ParallelClassifier();
  ParallelClassifier(const ParallelClassifier &) = delete;
  ParallelClassifier &operator=(const ParallelClassifier &) = delete;

  // Classifies `count` blocks of 100 sectors lying back to back at `blocks`
  // into out[0 .. count).
  void Classify(const std::uint8_t *blocks, int count, std::vector<ClassifiedBlock> &out) {
    Start(blocks, count, out);
    Finish();
  }

  // The same in two steps: the worker starts at once; Finish lends the
  // caller's thread to what is left and returns when all is done. The
  // blocks and `out` must stay put until then.
  void Start(const std::uint8_t *blocks, int count, std::vector<ClassifiedBlock> &out);
  void Finish();

 private:
  void Share(SectorClassifier &classifier);
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  const std::uint8_t *blocks_ = nullptr;
  int count_ = 0;
  std::vector<ClassifiedBlock> *out_ = nullptr;
  std::atomic<int> next_{0};
  std::uint64_t job_ = 0;
  bool workerDone_ = true;
  bool quit_ = false;
  SectorClassifier mine_;
  SectorClassifier workers_;
  std::thread thread_;
};

}  // namespace orlamo
