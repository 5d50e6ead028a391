// Element range checks of Mems and Memb: the tutorial program stops on an index outside the
// elements, naming the header and line of the accessor; the editor program does plain address
// arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "base/Variant.h"
#include "memory/Memb.h"
#include "memory/Mems.h"
#include "support/ExactText.h"

using namespace XN;

TEST(ElementRangeVariants, MemsAndMembIndexing) {
  Mems<Int> s;
  s.setNum(3);
  Memb<Int> b(4);
  b.setNum(3);
  s[2] = 7;
  b[2] = 8;
  EXPECT_EQ(s[2], 7);
  EXPECT_EQ(b[2], 8);

  struct Case {
    std::string what;
    std::function<Int *()> address;  // the address operator[] gives, unread
    Int *unchecked;                  // what plain address arithmetic gives
    const char *header;
  } cases[] = {
      {"Mems at the count", [&] { return &s[3]; }, s.data() + 3, "engine/memory/Mems"},
      {"Mems at -1", [&] { return &s[-1]; }, s.data() - 1, "engine/memory/Mems"},
      {"Memb at the count", [&] { return &b[3]; }, &b[0] + 3, "engine/memory/Memb"},
      {"Memb at INT_MIN", [&] { return &b[INT_MIN]; }, nullptr, "engine/memory/Memb"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (EditorBuild()) {
      if (c.unchecked) {
        EXPECT_EQ(c.address(), c.unchecked);
      }
    } else {
      EXPECT_EXIT(c.address(), testing::ExitedWithCode(255),
                  "^" + XNTest::ExactText(std::string("Element out of range\nFile: \"") + c.header + "\"\nLine: ") + "[0-9]+\n$");
    }
  }
}
