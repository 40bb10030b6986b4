/*
 * Turns open-failure codes into message text for the user. OpenCodeForStartError maps errno values
 * onto the open_code constants, OpenErrorText gives the text for a code, and HyperlinkErrorMessage
 * puts a heading in front of that text.
 */
#include "dravik/controls/hyperlink_error.h"

#include <cerrno>

namespace orlamo {

QString OpenErrorText(int code) {
  switch (code) {
    case 0: return QStringLiteral("The operating system is out\nof memory or resources.");
    case 2: return QStringLiteral("The specified file was not found.");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("The operating system denied\naccess to the specified file.");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
      return QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26: return QStringLiteral("A sharing violation occurred. ");
    case 27: return QStringLiteral("The filename association is\nincomplete or invalid.");
    case 28:
      return QStringLiteral(
          "The DDE transaction could not\nbe completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
      return QStringLiteral(
          "The DDE transaction could not\nbe completed because other DDE "
          "transactions\nwere being processed.");
    case 31:
      return QStringLiteral("There is no application associated\nwith the given filename extension.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    // Any code not listed gets its number in the text; 7, for example, gives "Unknown Error (7)
    // occurred."
    default: return QStringLiteral("Unknown Error (%1) occurred.").arg(code);
  }
}

QString HyperlinkErrorMessage(int code) {
  // The blank line separates the fixed heading from the reason, which may run over several lines
  // itself.
  return QStringLiteral("Unable to open hyperlink:\n\n") + OpenErrorText(code);
}

int OpenCodeForStartError(int error) {
  // Several errno values can share one code: ENOTDIR, ELOOP and ENAMETOOLONG all become
  // kPathNotFound. Anything not listed becomes kUnknownFailure.
  switch (error) {
    case ENOENT: return open_code::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return open_code::kPathNotFound;
    case EACCES:
    case EPERM: return open_code::kAccessDenied;
    case ENOMEM: return open_code::kOutOfMemory;
    case ENOEXEC:
    case ELIBBAD: return open_code::kBadExecutable;
    case ETXTBSY: return open_code::kSharingViolation;
    case EAGAIN:
    case EMFILE:
    case ENFILE:
    case E2BIG: return open_code::kOutOfResources;
    default: return open_code::kUnknownFailure;
  }
}

}  // namespace orlamo
