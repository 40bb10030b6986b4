/*
 * Runs WriteAll against three descriptors: an ordinary file that takes all 10000 bytes, /dev/full
 * whose writes fail with ENOSPC, and a file under a 4096-byte RLIMIT_FSIZE that takes part of the
 * buffer and then refuses the rest. Each test checks both the byte count and the errno in the
 * returned WriteOutcome. Two of the tests also compare the file's contents with what went in.
 */
#include "platform/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

// 10000 bytes exceeds the 4096-byte limit set below, so the limited write must stop part way.
const std::string kBytes(10000, 'w');

const std::uint8_t *Data() { return reinterpret_cast<const std::uint8_t *>(kBytes.data()); }

TEST(WriteAll, WritesEverythingIntoAFile) {
  testing::ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const int fd = ::open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const WriteOutcome out = WriteAll(fd, Data(), kBytes.size());
  ::close(fd);
  EXPECT_TRUE(out.Complete());
  EXPECT_EQ(out.bytes, kBytes.size());
  EXPECT_EQ(testing::ReadFileBytes(dir.File("out")), kBytes);
}

TEST(WriteAll, FullDeviceReportsNoSpace) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full here";
  const WriteOutcome out = WriteAll(fd, Data(), kBytes.size());
  ::close(fd);
  // /dev/full refuses the first write, so no bytes are counted.
  EXPECT_EQ(out.bytes, 0u);
  EXPECT_EQ(out.error, ENOSPC);
}

// A file-size limit makes the kernel take part of a write and refuse the
// rest: the loop must keep what went in and report why it stopped.
TEST(WriteAll, ShortWriteThenFailureKeepsTheCount) {
  testing::ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const int fd = ::open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const struct rlimit limited = {4096, old.rlim_max};
  // Without ignoring SIGXFSZ, a write past the limit would kill the test process instead of
  // failing with EFBIG.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The limit and the signal handler are restored straight after, so later tests in the same
  // process are unaffected.
  const WriteOutcome out = WriteAll(fd, Data(), kBytes.size());
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  ::close(fd);
  // The first write fills the file up to the limit and the next one fails, so the count stays at
  // 4096.
  EXPECT_EQ(out.bytes, 4096u);
  EXPECT_EQ(out.error, EFBIG);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("out")), kBytes.substr(0, 4096));
}

}  // namespace
}  // namespace orlamo
