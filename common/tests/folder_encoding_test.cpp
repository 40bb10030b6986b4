#include "common/folder_encoding.h"

#include <gtest/gtest.h>

namespace orlamo {
namespace {

TEST(FolderEncoding, DecodeTable) {
  struct Case {
    const char *name;
    const char *stored;
    const char *folder;
  };
  const Case cases[] = {
      {"doubled-separators", "C:\\\\Program Files\\\\X\\\\", "C:\\Program Files\\X\\"},
      {"run-of-three", "a\\\\\\b", "a\\b"},
      {"run-of-five-at-end", "a\\\\\\\\\\", "a\\"},
      {"single-backslash-kept", "a\\b", "a\\b"},
      {"no-backslashes", "/opt/Tekvora OrlamoRecovery/", "/opt/Tekvora OrlamoRecovery/"},
      {"empty", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeFolder(c.stored), c.folder);
  }
}

TEST(FolderEncoding, EncodeDoublesEveryBackslash) {
  EXPECT_EQ(EncodeFolder("C:\\Program Files\\X\\"), "C:\\\\Program Files\\\\X\\\\");
  EXPECT_EQ(EncodeFolder("/home/user/recovered/"), "/home/user/recovered/");
}

TEST(FolderEncoding, RoundTripsFoldersWithoutBackslashRuns) {
  for (const char *folder : {"C:\\Program Files\\X\\", "/opt/Tekvora OrlamoRecovery/", "\\", "", "/a\\b/c d\\"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(DecodeFolder(EncodeFolder(folder)), folder);
  }
}

// Decoding cannot tell a stored run from a doubled single backslash: any
// run collapses to one, so such folders do not survive a round trip.
TEST(FolderEncoding, RunsOfBackslashesCollapseOnTheWayBack) {
  EXPECT_EQ(DecodeFolder(EncodeFolder("a\\\\b")), "a\\b");
}

}  // namespace
}  // namespace orlamo
