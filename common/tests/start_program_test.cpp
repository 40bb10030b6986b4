#include "common/start_program.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/tests/test_files.h"

namespace orlamo {
namespace {

using testing::TempFolder;

// A program in a folder whose name and own name hold blanks; it writes
// its argument count and arguments into "args" beside itself.
class StartProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(program_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"${0%/*}/args\"\n";
    ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
  }

  // Waits for the child by its pid; the test has no clock in it.
  static int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::string Written() const {
    std::ifstream in(folder_.File("args"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempFolder folder_{"Tekvora Orlamo Recovery"};
  std::string program_ = folder_.File("Splash program");
};

TEST_F(StartProgramTest, StartsAPathWithBlanks) {
  struct Case {
    const char *name;
    const char *argument;
    const char *written;
  };
  const Case cases[] = {
      {"no-argument", "", "0\n"},
      {"argument-is-one-word", "a b  'c' $HOME; d", "1\na b  'c' $HOME; d\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const StartResult result = StartProgram(program_, c.argument);
    ASSERT_TRUE(result.started) << result.error;
    ASSERT_EQ(ExitCodeOf(result.pid), 0);
    EXPECT_EQ(Written(), c.written);
  }
}

TEST_F(StartProgramTest, MissingProgramIsAnError) {
  const StartResult result = StartProgram(folder_.File("Help"), "");
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.error.find("Help"), std::string::npos);
}

TEST_F(StartProgramTest, NonExecutableProgramIsAnError) {
  // No execute bit at all: refused even for root.
  ASSERT_EQ(::chmod(program_.c_str(), 0644), 0);
  EXPECT_FALSE(StartProgram(program_, "").started);
}

}  // namespace
}  // namespace orlamo
