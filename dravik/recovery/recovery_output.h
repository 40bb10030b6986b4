#pragma once
// The two output files of a pass. Both are opened and locked once for the
// whole pass. Kept bytes are gathered and written in order, in large
// writes, at least once a second, so what a stopped or killed pass leaves is
// the start of what a whole pass writes. The totals count only what the
// files took.

#include <memory>
#include <string>
#include <string_view>

#include "dravik/recovery/classified_block.h"
#include "dravik/recovery/pass_clock.h"
#include "dravik/recovery/pass_state.h"
#include "dravik/recovery/window_side.h"
#include "platform/output_file.h"

namespace orlamo {

inline constexpr const char *kTextFileName = "recoveredtxt.txt";
inline constexpr const char *kDocumentFileName = "recoveredword.doc";

class RecoveryOutput {
 public:
  RecoveryOutput(PassState &state, WindowSide &window, OutputOpener opener = OpenOutputFile,
                 PassClock clock = SystemSeconds)
      : state_(state), window_(window), opener_(std::move(opener)), clock_(std::move(clock)) {}

  enum class Start {
    kReady,
    kBusy,    // another pass holds the files: the busy message was shown, nothing was changed
    kFailed,  // a file could not be opened: its message was shown
  };

  // Builds both paths from the destination folder (which ends with a
  // separator), opens and locks both files and only then empties them.
  Start Open(const std::string &destinationFolder);

  // Gathers a block's pieces and writes what is gathered once it is large
  // or a second has passed since the last write. False once a write
  // failed: its message was shown, once, and the pass must end.
  bool WriteBlock(const ClassifiedBlock &block);

  // Writes what is gathered, text first; the pass calls it at its end.
  // False as for WriteBlock.
  bool Flush();

 private:
  enum class Which { kText, kDocument };

  bool Append(Which which, std::vector<std::uint8_t> &bytes);
  Start OpenFailed(Which which, OutputOpenStatus status, int error);
  void ShowFailure(Which which, int error, bool atOpen);

  PassState &state_;
  WindowSide &window_;
  OutputOpener opener_;
  PassClock clock_;
  std::int64_t lastWrite_ = 0;  // second of the last write
  bool failed_ = false;
  std::unique_ptr<OutputFile> text_;
  std::unique_ptr<OutputFile> document_;
  std::vector<std::uint8_t> gatheredText_;
  std::vector<std::uint8_t> gatheredDocument_;
};

}  // namespace orlamo
