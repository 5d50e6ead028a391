// The message-box queue: equal requests wait once, the error boxes' texts, and requests from
// several threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gui/ErrorBoxes.h"
#include "gui/MsgBoxRequests.h"
#include "string/Concat.h"
#include "support/StrText.h"

using namespace XN;

namespace {
Memc<MsgBoxRequest> TakeRequests() {
  Memc<MsgBoxRequest> taken;
  MsgBoxRequests.take(taken);
  return taken;
}
}  // namespace

TEST(MsgBoxRequests, EqualRequestsWaitOnce) {
  TakeRequests();
  const TextStyle *style = reinterpret_cast<const TextStyle *>(&style);
  MsgBoxRequests.add(u"T", u"text");
  MsgBoxRequests.add(u"T", u"text");         // equal: dropped
  MsgBoxRequests.add(u"T", u"Text");         // the case differs
  MsgBoxRequests.add(u"t", u"text");
  MsgBoxRequests.add(u"T", u"text", style);  // another style
  EXPECT_EQ(MsgBoxRequests.waiting(), 4);
  Memc<MsgBoxRequest> taken = TakeRequests();
  ASSERT_EQ(taken.elms(), 4);
  EXPECT_EQ(XNTest::Chars(taken[1].text), u"Text");
  EXPECT_EQ(taken[3].style, style);
  EXPECT_EQ(MsgBoxRequests.waiting(), 0);
  // Once taken, the same request waits again.
  MsgBoxRequests.add(u"T", u"text");
  EXPECT_EQ(TakeRequests().elms(), 1);
}

TEST(MsgBoxRequests, ErrorBoxTexts) {
  TakeRequests();
  EXPECT_FALSE(ErrorCopying(u"a/b.txt", u"c:\\d"));
  EXPECT_FALSE(ErrorAccessing(u"x"));
  EXPECT_FALSE(ErrorWriting(u"y z"));
  EXPECT_FALSE(ErrorBox(u"plain"));
  EXPECT_FALSE(ErrorWriting(u"y z"));  // still waiting: no second box
  Memc<MsgBoxRequest> taken = TakeRequests();
  ASSERT_EQ(taken.elms(), 4);
  const char16_t *expected[] = {u"Error copying\n\"a/b.txt\"\nto\n\"c:\\d\"", u"Error accessing\n\"x\"",
                                u"Error writing to\n\"y z\"", u"plain"};
  for (Int i = 0; i < 4; i++) {
    EXPECT_EQ(XNTest::Chars(taken[i].text), expected[i]);
    EXPECT_EQ(taken[i].title.length(), 0);
    EXPECT_EQ(taken[i].style, nullptr);
  }
}

// Four threads ask for the same ten boxes and for ten of their own.
TEST(MsgBoxRequestsThreaded, ConcurrentRequests) {
  TakeRequests();
  std::vector<std::thread> threads;
  for (Int t = 0; t < 4; t++)
    threads.emplace_back([t] {
      for (Int i = 0; i < 10; i++) {
        MsgBoxRequests.add(u"shared", Str(u"box ") + i);
        MsgBoxRequests.add(u"own", Str(u"box ") + (100 * (t + 1) + i));
      }
    });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(TakeRequests().elms(), 50);
}
