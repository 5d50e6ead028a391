// Parameter texts split by the Windows command-line rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory/Memc.h"
#include "platform/CommandArgs.h"
#include "support/StrText.h"

using namespace XN;

TEST(CommandArgs, WindowsRules) {
  struct Case {
    const char16_t *text;
    std::vector<std::u16string> args;
  } cases[] = {
      {u"", {}},
      {u"  \t ", {}},
      {u"a b\tc", {u"a", u"b", u"c"}},
      {u"\"a b\" c", {u"a b", u"c"}},
      {u"\"\"", {u""}},
      {u"a\"b c\"d", {u"ab cd"}},
      {u"\\\\server\\share", {u"\\\\server\\share"}},  // backslashes before no quote stay
      {u"a\\\"b", {u"a\"b"}},                          // 1 backslash: a literal quote
      {u"a\\\\\"b c\"", {u"a\\b c"}},                  // 2 backslashes: one, then the quote opens
      {u"a\\\\\\\"b", {u"a\\\"b"}},                    // 3 backslashes: one and a literal quote
      {u"\"a\"\"b\" c", {u"a\"b", u"c"}},              // "" inside quotes: a literal quote
      {u"\"open", {u"open"}},                          // an unclosed quote runs to the end
      {u"$(rm -rf x) `y` ;z", {u"$(rm", u"-rf", u"x)", u"`y`", u";z"}},
  };
  for (const Case &c : cases) {
    Memc<Str> args;
    args.add(u"left over");
    SplitCommandArgs(c.text, args);
    std::vector<std::u16string> got;
    for (const Str &a : args) got.push_back(XNTest::Chars(a));
    EXPECT_EQ(got, c.args) << XNTest::Narrow(c.text);
  }
}
