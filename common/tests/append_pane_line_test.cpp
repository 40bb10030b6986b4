/*
 * Checks that AppendPaneLine leaves the first line bare and puts CR LF before each later one, an
 * empty line included, so blank lines survive in the pane.
 */
#include "common/append_pane_line.h"

#include <gtest/gtest.h>

namespace orlamo {
namespace {

TEST(AppendPaneLine, LinesAreJoinedWithCrLf) {
  std::string pane;
  pane = AppendPaneLine(pane, "Current sector 5");
  EXPECT_EQ(pane, "Current sector 5");
  pane = AppendPaneLine(pane, "txt recovered: 1 KB");
  pane = AppendPaneLine(pane, "");
  pane = AppendPaneLine(pane, "end");
  EXPECT_EQ(pane, "Current sector 5\r\ntxt recovered: 1 KB\r\n\r\nend");
}

}  // namespace
}  // namespace orlamo
