/*
 * Thorough mode's two entry points build a ThoroughWork over the pass's state and readDocuments
 * flag and hand it to the shared RunPass, differing only in scope. ThoroughReportText fills the
 * stopped or completed message.
 */
#include "dravik/recovery/thorough/thorough_pass.h"

#include "common/count_format.h"
#include "common/message_tables.h"
#include "dravik/recovery/runner/pass_runner.h"
#include "dravik/recovery/thorough/thorough_work.h"

namespace orlamo::thorough {

std::string ThoroughReportText(bool aborted, std::uint64_t runs, std::uint64_t bytes, const std::string &folder,
                               int language) {
  const MessageTable &table = aborted ? texts::kThoroughAborted : texts::kThoroughCompleted;
  // The run count, the bytes shown as kilobytes, then the folder, in the chosen language's text.
  return FormatCounts(PickText(table, language), static_cast<long long>(runs), Kilobytes(static_cast<double>(bytes)),
                      folder.c_str());
}

PassOutcome RunThoroughDiskPass(PassContext &pass) {
  ThoroughWork work(pass.state, pass.readDocuments);
  return RunPass(pass, PassScope::kWholeDisk, work);
}

PassOutcome RunThoroughRangePass(PassContext &pass) {
  ThoroughWork work(pass.state, pass.readDocuments);
  return RunPass(pass, PassScope::kRange, work);
}

}  // namespace orlamo::thorough
