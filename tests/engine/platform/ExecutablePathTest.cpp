#include "platform/ExecutablePath.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "application/Application.h"
#include "string/Utf8.h"
#include "support/StrText.h"

using namespace XN;

namespace {
std::string ProcExe() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path));
  return std::string(path, n > 0 ? size_t(n) : 0);
}

// The system's text for the program's file as the process started, read by an initializer as the
// application's is: once the file is deleted or replaced while the program runs (the test program
// relinked during its run), the system gives its path with " (deleted)" after it.
const std::string PathAtStart = ProcExe();
}  // namespace

TEST(ExecutablePath, TheRunningProgramsFile) {
  std::string expected = ProcExe();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(XNTest::Chars(UTF8(ExecutablePath())), expected);
}

TEST(ExecutablePath, KnownToTheApplicationBeforeTheEntryPoint) {
  EXPECT_EQ(XNTest::Chars(UTF8(App.exe_path)), PathAtStart);
}
