#include "platform/file_size_signal.h"

#include <csignal>

namespace orlamo {

// Ignores SIGXFSZ for the whole process.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace orlamo
