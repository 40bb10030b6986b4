#pragma once
// The two output files of a pass. Both are opened and locked once for the
// whole pass. Kept bytes are gathered and written in order, in large
// writes, at least once a second, so what a stopped or killed pass leaves is
// the start of what a whole pass writes. The totals count only what the
// files took. A failure is recorded, not shown: the pass shows it.

#include <optional>
#include <string>
#include <string_view>

#include "dravik/recovery/classified_block.h"
#include "dravik/recovery/numbered_output_file.h"
#include "dravik/recovery/pass_clock.h"
#include "dravik/recovery/pass_state.h"
#include "platform/writable_folder.h"

namespace orlamo {

inline constexpr const char *kTextFileName = "recoveredtxt.txt";
inline constexpr const char *kDocumentFileName = "recoveredword.doc";

class RecoveryOutput {
 public:
  explicit RecoveryOutput(PassState &state, PassClock clock = SystemSeconds)
      : state_(state), clock_(std::move(clock)) {}

  enum class Start {
    kReady,
    kBusy,    // another pass holds the files: nothing was changed
    kFailed,  // a file could not be opened: see Failure()
  };

  enum class Which { kText, kDocument };
  struct Failure {
    Which which = Which::kText;
    bool atOpen = false;
    int error = 0;
    NameRefusal refusal = NameRefusal::kNone;
    std::string path;
  };

  // Opens and locks both files in `destination` and only then empties them.
  Start Open(WritableFolder &destination);
  // The same, going on from files that held `text` and `document` bytes
  // at an interrupted pass's checkpoint: they are cut back to that.
  Start Resume(WritableFolder &destination, std::uint64_t text, std::uint64_t document);

  // Gathers a block's pieces and writes what is gathered once it is large
  // or a second has passed since the last write. False once a write
  // failed: the pass must end.
  bool WriteBlock(const ClassifiedBlock &block);

  // Writes what is gathered, text first; the pass calls it at its end.
  // False as for WriteBlock.
  bool Flush();

  // The first failure, once there was one.
  const std::optional<Failure> &FailureSeen() const { return failure_; }
  // Files each kind went into: more than one past the file system's
  // largest file.
  unsigned TextParts() const { return text_.Parts(); }
  unsigned DocumentParts() const { return document_.Parts(); }

 private:
  bool Append(Which which, std::vector<std::uint8_t> &bytes);
  Start OpenFailed(Which which, const NumberedOutputFile::Opening &opening);
  void Begin(WritableFolder &destination);

  PassState &state_;
  PassClock clock_;
  std::int64_t lastWrite_ = 0;  // second of the last write
  std::optional<Failure> failure_;
  NumberedOutputFile text_{kTextFileName};
  NumberedOutputFile document_{kDocumentFileName};
  std::vector<std::uint8_t> gatheredText_;
  std::vector<std::uint8_t> gatheredDocument_;
  bool open_ = false;
};

}  // namespace orlamo
