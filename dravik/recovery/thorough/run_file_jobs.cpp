/*
 * Keeps jobs in a deque under one mutex. Submit appends a job and wakes a worker; workers take
 * jobs in order by advancing begun_ and write them with the lock released. TakeDone and TakeNext
 * hand back results only from the front, so outcomes return in submission order even when later
 * jobs finish first. bytes_ counts the bytes of jobs not yet written.
 */
#include "dravik/recovery/thorough/run_file_jobs.h"

#include <cerrno>
#include <utility>

namespace orlamo::thorough {

RunFileJobs::RunFileJobs(unsigned threads) {
  for (unsigned k = 0; k < threads; ++k) threads_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

RunFileJobs::~RunFileJobs() {
  for (std::jthread &thread : threads_) thread.request_stop();
  work_.notify_all();
  for (std::jthread &thread : threads_) thread.join();
}

void RunFileJobs::Submit(WholeRun run) {
  {
    std::lock_guard lock(mutex_);
    bytes_ += run.bytes.size();
    jobs_.push_back(Job{std::move(run), {}, false});
  }
  work_.notify_one();
}

std::optional<WholeRunWritten> RunFileJobs::TakeDone() {
  std::lock_guard lock(mutex_);
  if (jobs_.empty() || !jobs_.front().done) return std::nullopt;
  WholeRunWritten written = std::move(jobs_.front().written);
  jobs_.pop_front();
  // A job that is taken had been begun, so begun_ shrinks with the front.
  --begun_;
  return written;
}

std::optional<WholeRunWritten> RunFileJobs::TakeNext() {
  {
    std::unique_lock lock(mutex_);
    if (jobs_.empty()) return std::nullopt;
    // Waits only on the front job; later jobs that finish meanwhile stay until it is done.
    done_.wait(lock, [&] { return jobs_.front().done; });
  }
  return TakeDone();
}

void RunFileJobs::Cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
}

std::size_t RunFileJobs::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

std::size_t RunFileJobs::PendingBytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void RunFileJobs::Work(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (true) {
    // The wait gives the condition's value even once a stop is asked for.
    if (!work_.wait(lock, stop, [&] { return begun_ < jobs_.size(); }) || stop.stop_requested()) return;
    Job &job = jobs_[begun_++];
    // Cancel is read when a job is taken, so a job already being written is still written.
    const bool cancelled = cancelled_;
    lock.unlock();
    // The job is this worker's alone until it is marked done.
    if (cancelled) {
      job.written = {{}, job.run.folder.folder->Path() + RunFileBaseName(job.run.offset, job.run.started), ECANCELED};
    } else {
      job.written = WriteWholeRun(job.run);
    }
    lock.lock();
    // bytes_ drops as soon as a job is written, before its outcome is taken.
    bytes_ -= job.run.bytes.size();
    job.done = true;
    done_.notify_all();
  }
}

}  // namespace orlamo::thorough
