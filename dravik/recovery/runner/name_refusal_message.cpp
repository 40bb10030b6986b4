/*
 * Shows a one-button message in the window's language, filled with the refused path or with the
 * folder and the text of its error number.
 */
#include "dravik/recovery/runner/name_refusal_message.h"

#include <cstring>

#include "common/format_text.h"
#include "common/message_tables.h"

namespace orlamo {

void ShowNameRefusal(WindowSide &window, const std::string &path, NameRefusal refusal) {
  // Any refusal other than the first two gets the not-a-plain-name text.
  const MessageTable &table = refusal == NameRefusal::kForeignOwner       ? texts::kNameOfAnotherUser
                              : refusal == NameRefusal::kWritableByOthers ? texts::kNameWritableByOthers
                                                                          : texts::kNameNotPlain;
  window.ShowMessage(texts::kCaption, FormatText(PickText(table, window.LanguageNumber()), path.c_str()),
                     MessageButtons::kOk);
}

void ShowDestinationUnusable(WindowSide &window, const std::string &folder, int error) {
  window.ShowMessage(texts::kCaption,
                     FormatText(PickText(texts::kDestinationUnusable, window.LanguageNumber()), folder.c_str(),
                                std::strerror(error)),
                     MessageButtons::kOk);
}

}  // namespace orlamo
