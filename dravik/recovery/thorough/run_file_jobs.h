#pragma once
// Whole runs written to their own files on threads of their own. Creating
// tens of thousands of files is the largest part of a thorough pass, and a
// file system creates files in one folder on several threads at once, each
// nearly as fast as one alone. What was written comes back in the order the
// runs went in.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "dravik/recovery/thorough/run_files.h"

namespace orlamo::thorough {

class RunFileJobs {
 public:
  explicit RunFileJobs(unsigned threads);
  RunFileJobs(const RunFileJobs &) = delete;
  RunFileJobs &operator=(const RunFileJobs &) = delete;
  // Finishes the runs under way; those not begun are dropped.
  ~RunFileJobs();

  void Submit(WholeRun run);
  // The oldest run's outcome once it is written, else nothing.
  std::optional<WholeRunWritten> TakeDone();
  // The oldest run's outcome, waiting for it; nothing when none is left.
  std::optional<WholeRunWritten> TakeNext();
  // Runs not begun yet are not written: their outcome is an error.
  void Cancel();

  std::size_t Pending() const;      // runs given and not yet taken back
  std::size_t PendingBytes() const;

 private:
  struct Job {
    WholeRun run;
    WholeRunWritten written;
    bool done = false;
  };

  void Work(std::stop_token stop);

  mutable std::mutex mutex_;
  std::condition_variable_any work_;
  std::condition_variable done_;
  // In the order given; a worker takes the first not yet begun. Its
  // elements stay in place while others are added and taken.
  std::deque<Job> jobs_;
  std::size_t begun_ = 0;  // jobs at the front that a worker took
  std::size_t bytes_ = 0;
  bool cancelled_ = false;
  // Last: stopped and joined before the members they use go.
  std::vector<std::jthread> threads_;
};

}  // namespace orlamo::thorough
