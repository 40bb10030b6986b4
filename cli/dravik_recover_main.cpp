// dravik-recover: the recovery engine on a terminal.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/image_command.h"
#include "cli/index_command.h"
#include "cli/list_command.h"
#include "cli/pass_commands.h"
#include "common/message_table.h"
#include "common/settings_file.h"
#include "dravik/disk/drive_open_problem.h"
#include "platform/drive_list.h"
#include "platform/file_size_signal.h"
#include "platform/raw_device.h"

namespace {

using namespace orlamo;

// One struct collects the options of every subcommand; CLI11 writes each parsed value into its
// field, and fields a subcommand does not declare keep their defaults.
struct Arguments {
  // Left unset when --language is not given; main then falls back to the settings file, and to
  // English when that gives nothing.
  std::optional<int> language;
  std::vector<std::string> drives;
  std::string destination;
  bool yes = false;
  bool thorough = false;
  std::string grep;
  bool allowSameDisk = false;
  bool noDocuments = false;
  bool resume = false;
  std::string map;
  std::string imageFile;
  int disk = 0;
  std::string item;
  // Unset means the tree item's own first sector or size, as the option help states.
  std::optional<std::string> start;
  std::optional<std::string> end;
};

// Gives list, safe, range and image the same --language option and the same DRIVE list, all
// writing into the shared Arguments fields.
void AddCommonOptions(CLI::App &command, Arguments &args) {
  command.add_option("--language", args.language, "Language of the texts: 1 English, 2 French, 3 German, "
                                                  "4 Italian, 5 Spanish, 6 Romanian")
      ->check(CLI::Range(1, 6));
  command.add_option("DRIVE", args.drives, "Disk images or block devices standing for drives 0, 1, ... "
                                           "(default: the machine's disks)");
}

// Used by safe and range; --dest is required on both.
void AddPassOptions(CLI::App &command, Arguments &args) {
  command.add_option("--dest", args.destination, "Folder that receives recoveredtxt.txt and recoveredword.doc")
      ->required();
  command.add_flag("--yes", args.yes, "Start without asking");
  command.add_flag("--thorough", args.thorough,
                   "Thorough mode: every text run in a file of its own under DEST/text, with DEST/index.tsv "
                   "saying where on the disk each lay");
  command.add_flag("--no-documents", args.noDocuments,
                   "Thorough mode without reading documents (office files, PDF, RTF, HTML, mail, gzip): text runs "
                   "only, their compressed bytes and markup as found");
  command.add_option("--map", args.map,
                     "A GNU ddrescue map of the image given as DRIVE: sectors it does not mark as read count as "
                     "unreadable");
  command.add_flag("--resume", args.resume,
                   "Go on from where an interrupted pass into DEST stopped (its rescue.map), with its files as they "
                   "were then");
  command.add_flag("--allow-same-disk", args.allowSameDisk,
                   "Write into a folder on the disk being read, although that can overwrite what is to be recovered");
}

// Every given drive must open read-only, and be a disk, before anything
// else happens.
bool CheckGivenDrives(const std::vector<std::string> &paths, int language) {
  // Too many paths are refused before any of them is opened.
  if (paths.size() > kMaxDrives) {
    std::fprintf(stderr, "dravik-recover: at most %zu drives can be given\n", kMaxDrives);
    return false;
  }
  for (const std::string &path : paths) {
    // Each path is opened only as a check; the OpenResult goes out of scope at the end of the
    // iteration.
    const OpenResult opened = OpenRawDevice(path);
    if (opened.device) continue;
    // DriveOpenProblem supplies a message in the chosen language when it has one; otherwise the
    // system error text is printed. The first failing path ends the check.
    if (const std::optional<std::string> problem = DriveOpenProblem(path, opened, language)) {
      std::fprintf(stderr, "dravik-recover: %s\n", problem->c_str());
    } else {
      std::fprintf(stderr, "dravik-recover: cannot open %s: %s\n", path.c_str(), std::strerror(opened.error));
    }
    return false;
  }
  return true;
}

TerminalOptions MakeTerminal(const Arguments &args, int language) {
  TerminalOptions terminal;
  terminal.language = language;
  terminal.assumeYes = args.yes;
  // Interactive only when both stdin and stderr are terminals; redirecting either one makes the
  // run non-interactive.
  terminal.interactive = ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
  return terminal;
}

}  // namespace

int main(int argc, char **argv) {
  // Called before parsing, so it applies to every subcommand.
  orlamo::IgnoreFileSizeSignal();
  CLI::App app{"Recovers the text of lost or damaged documents from disks and disk images, read-only."};
  // Exactly one subcommand must be given; CLI11 rejects none or several during parsing.
  app.require_subcommand(1);
  Arguments args;
  CLI::App *list = app.add_subcommand("list", "Show the drives and partitions with their information");
  AddCommonOptions(*list, args);
  CLI::App *safe = app.add_subcommand("safe", "Read a whole disk from its first sector on");
  safe->add_option("--disk", args.disk, "Disk number, 0 for Hard disk 0x80")->required()->check(CLI::Range(0, 9));
  AddPassOptions(*safe, args);
  AddCommonOptions(*safe, args);
  CLI::App *range = app.add_subcommand("range", "Read a sector range of a disk or partition of the tree");
  range->add_option("--item", args.item, "Tree item text, e.g. \"Hard Disk 1\"")->required();
  range->add_option("--start", args.start, "First sector (default: the item's first sector)");
  range->add_option("--end", args.end, "End sector (default: the item's size)");
  AddPassOptions(*range, args);
  AddCommonOptions(*range, args);
  CLI::App *image = app.add_subcommand("image", "Copy a failing disk into an image with GNU ddrescue first");
  image->add_option("--disk", args.disk, "Disk number, 0 for Hard disk 0x80")->required()->check(CLI::Range(0, 9));
  image->add_option("--to", args.imageFile, "Image file to write; its map goes beside it as FILE.map")->required();
  image->add_flag("--yes", args.yes, "Start without asking");
  image->add_flag("--allow-same-disk", args.allowSameDisk, "Write the image onto the disk being copied");
  AddCommonOptions(*image, args);
  CLI::App *index = app.add_subcommand("index", "Show the index of a thorough pass as a table");
  index->add_option("DEST", args.destination, "Folder a thorough pass wrote into")->required();
  index->add_option("--grep", args.grep,
                    "Only the runs whose text holds TEXT (in any of their encodings, ASCII letters in either "
                    "case), with the file and line where it stands");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    // app.exit prints the help text or the parse error; the help's status 0 is kept, and any other
    // status becomes kExitUsage (2).
    const int status = app.exit(e);
    return status == 0 ? 0 : kExitUsage;
  }

  // index works on a folder alone, so it returns before the language lookup and before any drive
  // is checked or opened.
  if (index->parsed()) return RunIndexCommand(args.destination, args.grep, stdout, stderr);
  const int language = args.language ? *args.language : LanguageFromSettingsOr(kEnglish);
  // All given drives are checked before a map is read or the drive list is built.
  if (!CheckGivenDrives(args.drives, language)) return kExitUsage;
  DeviceOpener opener = OpenRawDevice;
  // With --map, the opener is replaced, so every device PhysicalDrives opens afterwards goes
  // through the map; an unreadable map ends the run with kExitUsage.
  if (!args.map.empty() && !OpenThroughMap(args.map, opener, stderr)) return kExitUsage;
  // An empty DRIVE list falls back to the machine's disks, per the option's help text.
  PhysicalDrives drives(DrivePaths(args.drives), opener);
  if (image->parsed())
    return RunImageCommand(drives, ImageRequest{args.disk, args.imageFile, MakeTerminal(args, language),
                                                args.allowSameDisk});
  if (list->parsed()) return RunListCommand(drives, language, stdout, stderr);
  // Documents are read unless --no-documents was given, hence the negation.
  const PassRequest request{args.destination, MakeTerminal(args, language), args.thorough, args.allowSameDisk,
                            !args.noDocuments, args.resume};
  if (safe->parsed()) return RunSafeCommand(drives, args.disk, request);
  // Reached only for range: require_subcommand(1) guarantees one subcommand, and every other one
  // has already returned.
  return RunRangeCommand(drives, args.item, args.start, args.end, request);
}
