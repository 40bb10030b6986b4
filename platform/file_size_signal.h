#pragma once
// A file-size limit (ulimit -f, a service's LimitFSIZE) kills a process
// with SIGXFSZ at the first write past it, before anything is reported.
// Ignored, the write fails with EFBIG instead, and the pass ends as on a
// full destination: its report says what was saved.

namespace orlamo {

void IgnoreFileSizeSignal();

}  // namespace orlamo
