#include "dravik/recovery/pass_output.h"

#include "common/message_tables.h"

namespace orlamo {
namespace {

// True when the pass may write into its folder as far as the disk is concerned.
bool SameDiskAccepted(PassContext &pass, const std::string &devicePath) {
  if (pass.sameDisk == SameDiskPolicy::kAllow || !pass.onSameDisk(pass.destinationFolder, devicePath)) return true;
  WindowSide &window = pass.window;
  if (pass.sameDisk == SameDiskPolicy::kRefuse) {
    window.ShowMessage(texts::kCaption, PickText(texts::kSameDiskRefused, window.LanguageNumber()),
                       MessageButtons::kOk);
    return false;
  }
  return window.ShowMessage(texts::kCaption, PickText(texts::kSameDiskQuestion, window.LanguageNumber()),
                            MessageButtons::kYesNo) == MessageAnswer::kYes;
}

}  // namespace

std::optional<PassOutcome> CheckDestinationDisk(PassContext &pass, const std::string &devicePath) {
  if (SameDiskAccepted(pass, devicePath)) return std::nullopt;
  return PassOutcome::kSameDisk;
}

}  // namespace orlamo
