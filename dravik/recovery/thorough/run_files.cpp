#include "dravik/recovery/thorough/run_files.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include "platform/file_copy.h"
#include "platform/private_file.h"

namespace orlamo::thorough {

std::string RunFolderName(std::uint64_t offset) {
  char name[32];
  std::snprintf(name, sizeof name, "text/g%04" PRIu64, offset >> 30);
  return name;
}

std::string RunFileName(std::uint64_t offset, RunEncoding encoding) {
  char name[64];
  std::snprintf(name, sizeof name, "/O%012" PRIx64 "-", offset);
  return RunFolderName(offset) + name + std::string(EncodingName(encoding)) + ".txt";
}

RunPlace SettleRunFile(const std::string &folder, const std::string &written, std::uint64_t fileOffset,
                       const std::string &final) {
  if (final == written || fileOffset != 0) return {written, fileOffset};
  const int error = RenameWithoutReplacing(folder + written, folder + final);
  if (error == 0) return {final, 0};
  if (error != EEXIST) return {written, 0};
  const FileMoveResult moved = MoveToEndOf(folder + written, folder + final);
  if (moved.error != 0) return {written, 0};
  return {final, moved.offset};
}

WholeRunWritten WriteWholeRun(const WholeRun &run) {
  const std::string name = RunFileName(run.offset, run.started);
  const std::string path = run.folder + name;
  PrivateFile file;
  if (!file.OpenToAppend(path)) return {{}, path, file.Error()};
  if (!file.Write(run.bytes) || !file.Close()) return {{}, path, file.Error()};
  return {SettleRunFile(run.folder, name, file.SizeAtOpen(), RunFileName(run.offset, run.encoding)), {}, 0};
}

}  // namespace orlamo::thorough
