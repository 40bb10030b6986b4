/*
 * Records RunSink calls as events that point into two shared stores, one string holding all bytes
 * and one vector of summaries. ReplayInto walks the events in order and rebuilds each call from
 * its slice or index, and Clear empties all three stores together.
 */
#include "dravik/recovery/thorough/recorded_runs.h"

namespace orlamo::thorough {

void RecordedRuns::RunStarted(std::uint64_t offset, RunEncoding encoding) {
  events_.push_back({Kind::kStarted, encoding, offset, 0});
}

void RecordedRuns::RunBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  // Bytes that follow bytes extend the last event, so consecutive RunBytes calls replay as one. An
  // empty piece adds no event.
  if (events_.empty() || events_.back().kind != Kind::kBytes) events_.push_back({Kind::kBytes, {}, bytes_.size(), 0});
  events_.back().length += bytes.size();
  bytes_.append(bytes);
}

void RecordedRuns::RunEnded(const RunSummary &summary) {
  events_.push_back({Kind::kEnded, {}, summaries_.size(), 0});
  summaries_.push_back(summary);
}

void RecordedRuns::Clear() {
  events_.clear();
  bytes_.clear();
  summaries_.clear();
}

void RecordedRuns::ReplayInto(RunSink &sink) const {
  for (const Event &event : events_) {
    switch (event.kind) {
      case Kind::kStarted:
        sink.RunStarted(event.value, event.encoding);
        break;
      case Kind::kBytes:
        sink.RunBytes(std::string_view(bytes_).substr(event.value, event.length));
        break;
      case Kind::kEnded:
        sink.RunEnded(summaries_[event.value]);
        break;
    }
  }
}

}  // namespace orlamo::thorough
