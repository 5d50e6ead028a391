// Clipboard text through SDL's offscreen video driver: round trips with and without the line-end
// fix, emptying, zero characters and UTF-8 in both directions.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "application/SdlStart.h"
#include "platform/Clipboard.h"
#include "string/DataText.h"
#include "string/Str.h"
#include "support/StrText.h"

using namespace XN;

namespace {
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SdlStart()) << SDL_GetError(); }
  void TearDown() override { SdlStop(); }
  // Reads the text straight from SDL, bypassing ClipGet, so a test sees the bytes that ClipSet
  // stored. SDL's buffer is copied before SDL_free releases it.
  static std::string Raw() {
    char *text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
};
}  // namespace

TEST_F(ClipboardTest, LineEndsWithAndWithoutFix) {
  // raw is what SDL holds after ClipSet; got and got_fixed are what ClipGet returns without and
  // with the fix. In the second row the carriage returns survive in raw and got, and reading with
  // the fix removes them.
  struct Case {
    const char16_t *put;
    bool fix;
    const char *raw;
    const char16_t *got, *got_fixed;
  } cases[] = {
      {u"a\r\nb\nc\r", true, "a\nb\nc", u"a\nb\nc", u"a\nb\nc"},
      {u"a\r\nb\nc\r", false, "a\r\nb\nc\r", u"a\r\nb\nc\r", u"a\nb\nc"},
      {u"żółw €", false, "\xC5\xBC\xC3\xB3\xC5\x82w \xE2\x82\xAC", u"żółw €", u"żółw €"},
      {u"\U0001F600!", true, "\xF0\x9F\x98\x80!", u"?!", u"?!"},  // one character beyond U+FFFF
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(ClipSet(c.put, c.fix));
    EXPECT_EQ(Raw(), c.raw);
    EXPECT_EQ(XNTest::Chars(ClipGet(false)), c.got);
    EXPECT_EQ(XNTest::Chars(ClipGet(true)), c.got_fixed);
  }
}

TEST_F(ClipboardTest, EmptyZerosAndBrokenUtf8) {
  ASSERT_TRUE(ClipSet(u"full", false));
  EXPECT_TRUE(ClipSet(Str(), true));
  EXPECT_FALSE(SDL_HasClipboardText());
  EXPECT_EQ(ClipGet(true).length(), 0);

  const char16_t zeros[] = u"ab\0c\r\nd";
  // The size is in bytes: seven two-byte characters, with the inner zero counted and the literal's
  // closing zero left out.
  Str with_zero = DataToStr(zeros, 2 * 7);
  ASSERT_EQ(with_zero.length(), 7);
  EXPECT_TRUE(ClipSet(with_zero, true));
  EXPECT_EQ(Raw(), "abc\nd");  // zero and carriage return dropped
  EXPECT_TRUE(ClipSet(with_zero, false));
  EXPECT_EQ(Raw(), "ab");  // the text ends at its zero

  // The literal is in pieces because b and c are hex digits and would extend the escape before
  // them. Each broken sequence gives one question mark, even the two bytes E2 82.
  SDL_SetClipboardText("a\xFF" "b\xE2\x82" "c\xC3");
  EXPECT_EQ(XNTest::Chars(ClipGet(true)), u"a?b?c?");
}

TEST(ClipboardWithoutVideo, NothingToReach) {
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  EXPECT_FALSE(ClipSet(u"x", true));
  EXPECT_EQ(ClipGet(false).length(), 0);
}
