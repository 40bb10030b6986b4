#pragma once
// Result codes of opening an address, numbered as the classic shell numbers
// them: a code above 32 means the address was handed to a program.

#include <QString>

namespace orlamo {

namespace open_code {
inline constexpr int kOutOfResources = 0;
inline constexpr int kUnknownFailure = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kBadExecutable = 11;
inline constexpr int kSharingViolation = 26;
inline constexpr int kAssociationIncomplete = 27;
inline constexpr int kNoAssociation = 31;
inline constexpr int kDllNotFound = 32;
inline constexpr int kOpened = 33;
}  // namespace open_code

inline bool OpenSucceeded(int code) { return code > open_code::kDllNotFound; }

// The text for a failure code, without the leading line.
QString OpenErrorText(int code);

// "Unable to open hyperlink:" and the text for the code, as the message shows it.
QString HyperlinkErrorMessage(int code);

// The code for an errno value from starting a program.
int OpenCodeForStartError(int error);

}  // namespace orlamo
