#pragma once
// State of a recovery pass, kept by the window that runs it.

#include <atomic>
#include <cstdint>
#include <string>

namespace orlamo {

struct PassState {
  // Bytes appended so far to each output file.
  double textBytes = 0;
  double documentBytes = 0;
  std::string textPath;
  std::string documentPath;
  std::int64_t startTime = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  bool running = false;
  // Set by a confirmed Stop; chooses the aborted form of the closing report.
  std::atomic<bool> aborted{false};
  // Set when writing an output file failed and ended the pass: the report
  // then takes the aborted form too, with what was really saved.
  bool outputFailed = false;
  // Ends a pass before its next block. A Stop button, a signal handler or
  // the return to the drive page sets it.
  std::atomic<bool> stopRequested{false};

  void ResetTotals() {
    textBytes = 0;
    documentBytes = 0;
  }
};

// Kilobytes as shown anywhere: a byte total / 1024, truncated.
inline long long Kilobytes(double bytes) { return static_cast<long long>(bytes / 1024); }

}  // namespace orlamo
