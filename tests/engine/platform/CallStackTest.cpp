#include "platform/CallStack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>

#include "string/Str.h"
#include "string/Utf8.h"
#include "support/StrText.h"

using namespace XN;

namespace {
std::string Utf8(const Str &text) { return XNTest::Text(UTF8(text)); }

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
  // The innermost frame is the caller, in this test program.
  std::string first = text.substr(0, text.find('\n'));
  EXPECT_EQ(first.rfind("xn_tests", 0), 0u) << first;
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
