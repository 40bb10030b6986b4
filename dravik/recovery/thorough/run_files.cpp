/*
 * Builds run folder and file names from disk offsets, writes a whole run into its folder, and
 * settles the run under the name its final encoding gives. Each GiB of disk gets a folder (offset
 * >> 30 in at least four digits), and file names carry the offset in at least twelve hex digits.
 */
#include "dravik/recovery/thorough/run_files.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>

namespace orlamo::thorough {

std::string RunFolderName(std::uint64_t offset, unsigned part) {
  char name[48];
  if (part <= 1)
    std::snprintf(name, sizeof name, "text/g%04" PRIu64, offset >> 30);
  else
    std::snprintf(name, sizeof name, "text/g%04" PRIu64 "-%u", offset >> 30, part);
  return name;
}

std::string RunFileBaseName(std::uint64_t offset, RunEncoding encoding) {
  char name[32];
  std::snprintf(name, sizeof name, "O%012" PRIx64 "-", offset);
  return name + std::string(EncodingName(encoding)) + ".txt";
}

std::string DocumentFileBaseName(std::uint64_t offset, std::string_view kind) {
  char name[32];
  std::snprintf(name, sizeof name, "O%012" PRIx64 "-", offset);
  return name + std::string(kind) + ".txt";
}

std::string RunFileName(std::uint64_t offset, RunEncoding encoding) {
  return RunFolderName(offset) + "/" + RunFileBaseName(offset, encoding);
}

RunPlace SettleRunFile(const RunFolder &folder, const std::string &written, std::uint64_t fileOffset,
                       const std::string &final) {
  const std::string prefix = folder.name + "/";
  // A run behind earlier bytes in its file (fileOffset not zero) keeps the written name, since a
  // rename would carry those bytes along.
  if (final == written || fileOffset != 0) return {prefix + written, fileOffset};
  const int error = folder.folder->RenameWithoutReplacing(written, final);
  if (error == 0) return {prefix + final, 0};
  // Any failure other than an existing name leaves the run at offset zero of its written file.
  if (error != EEXIST) return {prefix + written, 0};
  // When the final name is taken, the run's bytes go to the end of that file, and the place
  // records where they start in it.
  const WritableFolder::Moved moved = folder.folder->MoveToEndOf(written, final);
  if (moved.error != 0) return {prefix + written, 0};
  return {prefix + final, moved.offset};
}

WholeRunWritten WriteWholeRun(const WholeRun &run) {
  const std::string name = RunFileBaseName(run.offset, run.started);
  const std::string path = run.folder.folder->Path() + name;
  FileOpening opened = run.folder.folder->OpenFile(name);
  // A failed opening keeps its refusal, while write and close failures carry only an error code.
  if (!opened.file) return {{}, path, opened.error, opened.refusal};
  WritableFile &file = *opened.file;
  const WriteOutcome written = file.Append(run.bytes);
  // The file is closed even after a short write, and a write error is reported before a close
  // error.
  const int closed = file.Close();
  if (!written.Complete()) return {{}, path, written.error};
  if (closed != 0) return {{}, path, closed};
  // The file's size at opening is the run's offset in it, which is nonzero when an earlier file
  // already had the name.
  return {SettleRunFile(run.folder, name, file.SizeAtOpen(), RunFileBaseName(run.offset, run.encoding)), {}, 0};
}

}  // namespace orlamo::thorough
