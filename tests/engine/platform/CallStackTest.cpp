#include "platform/CallStack.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "string/Str.h"
#include "string/Utf8.h"
#include "support/StrText.h"

using namespace XN;

namespace {
std::string Utf8(const Str &text) { return XNTest::Chars(UTF8(text)); }

// Collects the call stack when the stream writes through it.
class StackOnWrite : public std::streambuf {
 public:
  Str stack;
  Bool walked = false;

 protected:
  int_type overflow(int_type c) override {
    walked = GetCallStack(stack);
    return c;
  }
};

Str Collected;
int CompareWalking(const void *, const void *) {
  GetCallStack(Collected);
  return 0;
}
}  // namespace

TEST(CallStack, OneFunctionPerLine) {
  Str stack(u"replaced");
  ASSERT_TRUE(GetCallStack(stack));
  std::string text = Utf8(stack);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find("replaced"), std::string::npos);
  EXPECT_NE(text.back(), '\n');
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  // The innermost frame is the caller, in this test program: named by the module and offset, or
  // where the program has debug information by its symbol, with the source line.
  std::string first = text.substr(0, text.find('\n'));
  if (first.find(" at ") == std::string::npos)
    EXPECT_EQ(first.rfind("xn_tests+0x", 0), 0u) << first;
  else
    EXPECT_NE(first.find("OneFunctionPerLine_Test::TestBody() at "), std::string::npos) << first;
  // The process's start is left out.
  EXPECT_EQ(text.find("__libc_start_main"), std::string::npos) << text;
}

TEST(CallStack, CallersInLibrariesByName) {
  int elements[2] = {2, 1};
  qsort(elements, 2, sizeof(int), CompareWalking);
  EXPECT_NE(Utf8(Collected).find("qsort"), std::string::npos) << Utf8(Collected);
}

TEST(CallStack, CppNamesDemangled) {
  StackOnWrite buffer;
  std::ostream stream(&buffer);
  stream.put('x');
  ASSERT_TRUE(buffer.walked);
  EXPECT_NE(Utf8(buffer.stack).find("std::ostream::put(char)"), std::string::npos)
      << Utf8(buffer.stack);
}

// A program built with debug information stops with a fatal error from one of its functions:
// the report names that function with the file and line of the failing call.
TEST(CallStack, CrashReportNamesTheFailingLine) {
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string command = "XN_NO_MESSAGEBOX=1 '" + exe.substr(0, exe.rfind('/') + 1) + XN_CRASH_REPORT + "' 2>&1";
  FILE *program = popen(command.c_str(), "r");
  ASSERT_NE(program, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof(buffer), program)) > 0;) output.append(buffer, got);
  int status = pclose(program);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 255) << output;
  // Standard output first: the line of the failing call.
  std::string line = output.substr(0, output.find('\n'));
  ASSERT_FALSE(line.empty()) << output;
  size_t stack = output.find("Stopped on purpose\nCurrent Call Stack:\n");
  ASSERT_NE(stack, std::string::npos) << output;
  std::string failing = "(anonymous namespace)::StopHere() at ";
  size_t frame = output.find(failing, stack);
  ASSERT_NE(frame, std::string::npos) << output;
  std::string frame_line = output.substr(frame, output.find('\n', frame) - frame);
  std::string place = "/tests/programs/CrashReportProgram.cpp:" + line;
  ASSERT_GT(frame_line.size(), place.size()) << frame_line;
  EXPECT_EQ(frame_line.substr(frame_line.size() - place.size()), place) << frame_line;
  // Its caller follows, with its own line.
  size_t next = output.find('\n', frame) + 1;
  EXPECT_EQ(output.compare(next, 8, "main at "), 0) << output;
}
