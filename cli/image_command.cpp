/*
 * Implements the image subcommand in three steps. It checks the disk number and the image path,
 * and refuses a target folder on the disk being copied unless allowed. It asks to start, then runs
 * ddrescue to the end with a map file next to the image. OpenThroughMap is separate: it reads such
 * a map and replaces the device opener so that every device opened afterwards is wrapped in a
 * MappedImage built from the map's stretches.
 */
#include "cli/image_command.h"

#include <string_view>

#include "cli/exit_status.h"
#include "common/message_tables.h"
#include "dravik/recovery/runner/mapped_image.h"
#include "platform/folder_on_disk.h"
#include "platform/read_only_file.h"
#include "platform/run_program.h"

namespace orlamo {
namespace {

// A map of a few thousand bad areas is some hundred KiB; more is no map.
constexpr std::uint64_t kLargestMap = std::uint64_t{64} << 20;

void PrintError(std::FILE *err, const std::string &text) { std::fprintf(err, "dravik-recover: %s\n", text.c_str()); }

// Examples: "img" gives ".", "/img" gives "/", and "a/b/img" gives "a/b".
std::string FolderOf(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int RunImageCommand(const PhysicalDrives &drives, const ImageRequest &request) {
  std::FILE *err = request.terminal.err;
  // The command line only bounds --disk to 0..9; this checks it against the drives actually
  // listed.
  if (request.disk < 0 || static_cast<std::size_t>(request.disk) >= drives.PathCount()) {
    PrintError(err, "no disk " + std::to_string(request.disk));
    return kExitUsage;
  }
  const std::string &device = drives.PathOf(request.disk);
  // An empty path, or one ending in '/', names no file to write.
  if (request.image.empty() || request.image.back() == '/') {
    PrintError(err, "--to needs the path of the image file to write");
    return kExitUsage;
  }
  // The image on the disk it copies would overwrite what is to be copied.
  if (!request.allowSameDisk && FolderIsOnDisk(FolderOf(request.image), device)) {
    PrintError(err, "the image would be written onto the disk it copies; give --allow-same-disk to do so all the same");
    return kExitUsage;
  }
  TerminalWindow window(request.terminal);
  const MessageAnswer answer = window.ShowMessage(
      texts::kCaption, PickText(texts::kStartQuestion, window.LanguageNumber()), MessageButtons::kYesNo);
  // A refused question gives kExitUsage; any other answer but yes gives kExitAborted.
  if (answer != MessageAnswer::kYes) return window.QuestionRefused() ? kExitUsage : kExitAborted;
  // Good areas first, then the bad ones trimmed and scraped, and retried
  // twice; run again with the same map, it goes on where it stopped.
  const std::string map = request.image + ".map";
  // The map path is the image path plus ".map", so "disk.img" gets "disk.img.map", matching the
  // name printed at the end.
  const ProgramEnd end = RunProgramToEnd({"ddrescue", "-r2", device, request.image, map});
  if (!end.ran) {
    // ENOENT from starting the program is reported as ddrescue missing; any other start failure
    // gets the generic message.
    PrintError(err, end.error == ENOENT ? "GNU ddrescue is not installed (Debian package gddrescue)"
                                        : "ddrescue could not be started");
    return kExitOutputFailed;
  }
  if (end.status != 0) {
    PrintError(err, "ddrescue ended with status " + std::to_string(end.status) +
                        "; run the same command again to go on where it stopped");
    // Status 130 alone maps to kExitAborted (3); any other non-zero status maps to
    // kExitOutputFailed (1).
    return end.status == 130 ? kExitAborted : kExitOutputFailed;
  }
  std::fprintf(request.terminal.out,
               "Image written: %s, its map %s. Recover from it with: dravik-recover safe --disk 0 --map %s "
               "--dest FOLDER %s\n",
               request.image.c_str(), map.c_str(), map.c_str(), request.image.c_str());
  return kExitCompleted;
}

bool OpenThroughMap(const std::string &mapFile, DeviceOpener &opener, std::FILE *err) {
  const std::string folder = FolderOf(mapFile);
  // For a bare name such as "rescue.map", rfind returns npos, and npos + 1 wraps to 0, so the
  // whole name is opened beneath the folder ".".
  const ReadOpening opened = OpenRegularBeneath(folder, mapFile.substr(mapFile.rfind('/') + 1));
  std::string text;
  // A map that cannot be opened, is larger than 64 MiB, or is read short leaves text empty, and
  // that leads to the error below.
  if (opened.file && opened.file->Size() <= kLargestMap) {
    text.resize(static_cast<std::size_t>(opened.file->Size()));
    if (opened.file->ReadAt(0, text.data(), text.size()) != static_cast<long long>(text.size())) text.clear();
  }
  const std::optional<std::vector<MapStretch>> stretches = ParseMapStretches(text);
  // An empty file is rejected even when ParseMapStretches would accept it.
  if (text.empty() || !stretches) {
    PrintError(err, "cannot read " + mapFile + " as a map of GNU ddrescue");
    return false;
  }
  // The lambda holds its own copy of the stretches and wraps each device that opens; a failed open
  // is returned unchanged, with its error.
  opener = [stretches = *stretches](const std::string &path) {
    OpenResult opened = OpenRawDevice(path);
    if (opened.device) opened.device = std::make_unique<MappedImage>(std::move(opened.device), stretches);
    return opened;
  };
  return true;
}

}  // namespace orlamo
