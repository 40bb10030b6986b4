/*
 * Checks that ProbeGpt reports a GPT's entries in the order the table lists them, and reports no
 * GPT for a dos table or an image with no table at all. A path that does not exist must come back
 * as unreadable, not as having no table.
 */
#include "platform/gpt_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

using testing::ScratchDir;

struct ProbeCase {
  const char *name;
  const char *sfdiskScript;  // empty: no table at all
  GptStatus status;
  std::vector<GptEntry> entries;
};

TEST(GptProbeTest, ReadsOnlyAGptInTableOrder) {
  const ProbeCase cases[] = {
      // Table order, not disk order.
      {"Gpt", "label: gpt\nstart=10240, size=2048\nstart=2048, size=4096\n", GptStatus::kFound,
       {{10240, 2048}, {2048, 4096}}},
      {"EmptyGpt", "label: gpt\n", GptStatus::kFound, {}},
      // A dos table is not a GPT, even though libblkid reads it too.
      {"DosTable", "label: dos\nstart=2048, size=4096, type=c\n", GptStatus::kNone, {}},
      {"NoTable", "", GptStatus::kNone, {}},
  };
  for (const ProbeCase &c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string image = dir.File("disk.img");
    // 8 << 20 is 8 MiB. With sfdisk's 512-byte sectors, the farthest entry ends at sector 10240 +
    // 2048 = 12288, which is 6 MiB, so it fits.
    ASSERT_TRUE(testing::MakeEmptyImage(image, 8 << 20));
    // An empty script skips sfdisk, so the image stays as MakeEmptyImage left it and carries no
    // label.
    if (*c.sfdiskScript != '\0') {
      ASSERT_TRUE(testing::RunQuietly("printf '" + std::string(c.sfdiskScript) + "' | sfdisk --quiet '" + image + "'"));
    }
    const GptTable table = ProbeGpt(image);
    EXPECT_EQ(table.status, c.status);
    EXPECT_EQ(table.entries, c.entries);
  }
}

TEST(GptProbeTest, MissingDriveIsUnreadable) {
  ScratchDir dir;
  EXPECT_EQ(ProbeGpt(dir.File("absent.img")).status, GptStatus::kUnreadable);
}

}  // namespace
}  // namespace orlamo
