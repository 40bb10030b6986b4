#pragma once
// Every six-language text of the main program, in one place. Pick a text
// with PickText(table, language) at the moment it is shown.

#include "common/message_table.h"

namespace orlamo::texts {

// Message-box captions: fixed English texts in every language.
inline constexpr std::string_view kCaption = "Tekvora OrlamoRecovery";
inline constexpr std::string_view kSettingsCaption = "Tekvora Orlamo Recovery";
inline constexpr std::string_view kStopCaption = "Tekvora ORLAMORecovery";
inline constexpr std::string_view kTextOpenCaption = "Tekvora OrlamoRecovery1";
inline constexpr std::string_view kTextCloseCaption = "Tekvora OrlamoRecovery2";
inline constexpr std::string_view kDocumentMissingCaption = "Tekvora OrlamoRecovery3";
inline constexpr std::string_view kDocumentWriteCaption = "Tekvora OrlamoRecovery4";

// Recovery passes.
extern const MessageTable kNothingSelected;
extern const MessageTable kStartQuestion;
extern const MessageTable kWriteError;
extern const MessageTable kCurrentSectorLine;
extern const MessageTable kTextLine;
extern const MessageTable kDocumentLine;
extern const MessageTable kTimeLine;
extern const MessageTable kCompletedWithPath;
extern const MessageTable kCompleted;
extern const MessageTable kAbortedWithPath;
extern const MessageTable kAborted;
extern const MessageTable kPercentLine;
extern const MessageTable kRangeError;

// Progress of every pass, and what the closing report adds.
extern const MessageTable kProgressLine;         // %.2f percent, %d sectors in all
extern const MessageTable kSectorsReadLine;      // %d sectors
extern const MessageTable kRateLine;             // %.1f megabytes a second
extern const MessageTable kTimeLeftLine;         // %d hours, %02d minutes, %02d seconds
extern const MessageTable kTimeLeftFailingLine;
extern const MessageTable kUnreadableLine;       // %d sectors, %d KB, %.2f percent
extern const MessageTable kUnreadableReport;     // the same
extern const MessageTable kDiskStoppedAnswering; // %d the sector
extern const MessageTable kDiskChangedSize;      // %d the sector
extern const MessageTable kOutputWentOn;         // %s the first file, %d files

// Thorough mode.
extern const MessageTable kThoroughRunsLine;
extern const MessageTable kThoroughDocumentsLine;
extern const MessageTable kNothingToResume;
extern const MessageTable kMapOfAnotherDisk;
extern const MessageTable kResumeThorough;
extern const MessageTable kResumeMismatch;
extern const MessageTable kGptPartitionsLeftOut;
extern const MessageTable kThoroughCompleted;
extern const MessageTable kThoroughAborted;
extern const MessageTable kThoroughWriteError;
extern const MessageTable kThoroughForeignIndex;  // %s: the file
extern const MessageTable kThoroughModeText;
extern const MessageTable kThoroughWholeDisk;

// Output files and destination folder.
extern const MessageTable kDestinationFull;
extern const MessageTable kDestinationBusy;
extern const MessageTable kSameDiskQuestion;
extern const MessageTable kSameDiskRefused;
// A name in the destination that is not the pass's to write into: %s the path.
extern const MessageTable kNameOfAnotherUser;
extern const MessageTable kNameWritableByOthers;
extern const MessageTable kNameNotPlain;
extern const MessageTable kDestinationUnusable;  // %s the folder, %s the system's reason

// Disks given or found that cannot be read: %s is the path.
extern const MessageTable kDriveAccessDenied;  // then %s the system's reason
extern const MessageTable kIsADirectory;
extern const MessageTable kNotADiskOrImage;
extern const MessageTable kUnderOneSector;

// Drive information.
extern const MessageTable kCapacityLine;
extern const MessageTable kSectorsLine;
extern const MessageTable kFirstSectorLine;
extern const MessageTable kDamagedPartition;

// Main window: tool tips of the picture buttons, labels and messages.
extern const MessageTable kStartTip;
extern const MessageTable kStopTip;
extern const MessageTable kLanguageTip;
extern const MessageTable kHelpTip;
extern const MessageTable kRestartNeeded;
extern const MessageTable kMissingFile;
extern const MessageTable kDestinationPrompt;
extern const MessageTable kSafeModeText;
extern const MessageTable kNormalModeText;
extern const MessageTable kFirstSectorLabel;
extern const MessageTable kSectorCountLabel;

// Main window commands.
extern const MessageTable kNoDestination;
extern const MessageTable kStopQuestion;
extern const MessageTable kFolderPickerTitle;

// English-only texts of the drive list and of safe mode.
inline constexpr std::string_view kDriveLine = "Drive %d";
inline constexpr std::string_view kPartitionTableNotAccessible = "Partition table not accessible!";
inline constexpr std::string_view kExtendedNotAccessible = "Extended partition not accessible!";
inline constexpr std::string_view kSafeModeInformation = "Not Available in safe mode ";
inline constexpr std::string_view kSafeModeEndEdit = "Not Available:Copy all disk";
inline constexpr std::string_view kSafeModeStartEdit = "Not Available Copy all disk";

}  // namespace orlamo::texts
