#include "dravik/recovery/numbered_output_file.h"

#include <algorithm>

namespace orlamo {

std::string NumberedOutputFile::PartName(unsigned part) const {
  if (part <= 1) return name_;
  const std::size_t dot = name_.rfind('.');
  const std::string number = "-" + std::to_string(part);
  if (dot == std::string::npos) return name_ + number;
  return name_.substr(0, dot) + number + name_.substr(dot);
}

std::string NumberedOutputFile::CurrentPath() const {
  return (folder_ != nullptr ? folder_->Path() : std::string()) + PartName(std::max(part_, 1u));
}

FileOpening NumberedOutputFile::OpenPart(unsigned part) {
  FileOpening opened = folder_->OpenFileReplacingForeign(PartName(part), FileLock::kExclusive);
  if (!opened.file) return opened;
  // What a disk held is for the person rescuing it only, from the start.
  opened.file->MakePrivate();
  part_ = part;
  size_ = opened.file->SizeAtOpen();
  return opened;
}

int NumberedOutputFile::EmptyCurrent() {
  // Truncating a file to zero makes ext4 flush all that is written after
  // it when the file is closed, which stalls the end of a pass: a file
  // that is already empty is left alone.
  if (size_ == 0) return 0;
  if (const int error = file_->CutTo(0)) return error;
  size_ = 0;
  return 0;
}

NumberedOutputFile::Opening NumberedOutputFile::Open(WritableFolder &folder) {
  folder_ = &folder;
  FileOpening opened = OpenPart(1);
  if (!opened.file) return {opened.error, opened.refusal};
  file_ = std::move(opened.file);
  return {};
}

int NumberedOutputFile::Empty() { return file_ ? EmptyCurrent() : EBADF; }

NumberedOutputFile::Opening NumberedOutputFile::Resume(WritableFolder &folder, std::uint64_t bytes) {
  folder_ = &folder;
  const std::uint64_t largest = folder.Limits().largestFile;
  std::uint64_t left = bytes;
  for (unsigned part = 1;; ++part) {
    FileOpening opened = OpenPart(part);
    if (!opened.file) return {opened.error, opened.refusal};
    // Every part before the last was filled to the largest file.
    const std::uint64_t here = std::min(left, largest);
    if (opened.file->SizeAtOpen() < here) return {EBADMSG, NameRefusal::kNone};
    if (const int error = opened.file->CutTo(here)) return {error, NameRefusal::kNone};
    file_ = std::move(opened.file);
    size_ = here;
    left -= here;
    if (left == 0) return {};
  }
}

WriteOutcome NumberedOutputFile::Append(const std::uint8_t *bytes, std::size_t length) {
  if (!file_) return {0, EBADF};
  const std::uint64_t largest = folder_->Limits().largestFile;
  std::size_t done = 0;
  while (done < length) {
    if (size_ >= largest) {
      FileOpening next = OpenPart(part_ + 1);
      if (!next.file) return {done, next.error != 0 ? next.error : EPERM};
      file_ = std::move(next.file);
      // A part left by an earlier, longer pass starts again empty.
      if (const int error = EmptyCurrent()) return {done, error};
    }
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, largest - size_));
    const WriteOutcome written = file_->Append(bytes + done, piece);
    done += written.bytes;
    size_ += written.bytes;
    if (!written.Complete()) return {done, written.error};
  }
  return {done, 0};
}

}  // namespace orlamo
