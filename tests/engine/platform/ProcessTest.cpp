#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "memory/Memc.h"
#include "platform/ExecutablePath.h"
#include "platform/Process.h"
#include "support/StrText.h"

using namespace XN;

TEST(Process, ListHoldsThisProcessInOrder) {
  Memc<UInt> ids;
  ASSERT_TRUE(ProcessList(ids));
  Bool found = false;
  for (Int i = 0; i < ids.elms(); i++) {
    found |= ids[i] == UInt(getpid());
    if (i) {
      EXPECT_LT(ids[i - 1], ids[i]);
    }
  }
  EXPECT_TRUE(found);
}

TEST(Process, NameIsTheExecutablePath) {
  EXPECT_EQ(XNTest::Chars(ProcessName(UInt(getpid()))), XNTest::Chars(ExecutablePath()));
  EXPECT_EQ(ProcessName(0x7FFFFFFF).length(), 0);
}

// A child that runs until its pipe closes: not ended while it runs, ended once it exits (also
// before its parent reaps it).
TEST(Process, WaitEndsWhenTheProcessEnds) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (!child) {
    close(pipe_fds[1]);
    char c;
    while (read(pipe_fds[0], &c, 1) > 0) {}
    _exit(0);
  }
  close(pipe_fds[0]);
  EXPECT_FALSE(ProcessWait(UInt(child), 0));
  EXPECT_FALSE(ProcessWait(UInt(child), 20));
  close(pipe_fds[1]);
  EXPECT_TRUE(ProcessWait(UInt(child)));
  EXPECT_TRUE(ProcessWait(UInt(child), 0));  // a zombie has ended
  int status;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(ProcessWait(UInt(child), 0));  // gone
}

TEST(Process, ElevatedIsRoot) { EXPECT_EQ(IsElevated(), geteuid() == 0); }
