/*
 * Checks that the list command still prints the tree of the disks before one that cannot be
 * opened. It also checks that the failure is reported on stderr as the error number and language
 * require. The opener lambda gives a shared fake disk for the first path and the case's error for
 * every other path. Both streams are temporary files that are read back after the command runs.
 */
#include "cli/list_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tests/support/fake_disk.h"

namespace orlamo::testing {
namespace {

// Flushes and rewinds first, because the command wrote through this same FILE and left its
// position at the end. Then reads up to EOF.
std::string Contents(std::FILE *file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

// The machine's second disk fails to open as the case says; the first opens.
struct AccessCase {
  const char *name;
  int error;
  int language;
  const char *message;  // on stderr; empty: nothing said
};

TEST(ListCommand, DiskThatMayNotBeOpenedIsNamedWithWhatToDo) {
  const AccessCase cases[] = {
      {"no rights", EACCES, 1,
       "Tekvora OrlamoRecovery: /dev/sdb cannot be opened: Permission denied. Run the program as root (for example "
       "with sudo), or give it disk images.\n"},
      {"not permitted, in German", EPERM, 3,
       "Tekvora OrlamoRecovery: /dev/sdb kann nicht geöffnet werden: Operation not permitted. Starten Sie das "
       "Programm als root (zum Beispiel mit sudo) oder geben Sie ihm Abbilder von Festplatten.\n"},
      {"no medium in the drive", ENOMEDIUM, 1, ""},
  };
  auto disk = FakeDisk::OfSectors(64);
  for (const AccessCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Only /dev/sda opens. /dev/sdb and /dev/sdc fail with the case's error, and neither appears
    // in the tree.
    PhysicalDrives drives({"/dev/sda", "/dev/sdb", "/dev/sdc"}, [&](const std::string &path) -> OpenResult {
      if (path == "/dev/sda") return {std::make_unique<SharedFakeDisk>(disk), 0};
      return {nullptr, c.error};
    });
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    // The command still returns 0 when a later disk fails to open.
    EXPECT_EQ(RunListCommand(drives, c.language, out, err), 0);
    const std::string tree = Contents(out);
    // The tree still ends at the first disk that did not open.
    EXPECT_NE(tree.find("Physical Drives\n  Hard Disk 1\n"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("Hard Disk 2"), std::string::npos) << tree;
    // For ENOMEDIUM, stderr must stay completely empty.
    EXPECT_EQ(Contents(err), c.message);
    std::fclose(out);
    std::fclose(err);
  }
}

}  // namespace
}  // namespace orlamo::testing
