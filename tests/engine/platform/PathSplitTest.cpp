#include "platform/PathSplit.h"

#include <gtest/gtest.h>

#include <string>

#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

// A raw result that must be copied into PathTemp but does not fit comes back empty, never cut
// into a shorter path that could name another file; one of 1023 characters fits whole. Results
// that end the path point into it and have no limit, and the Str forms have none at all.
TEST(PathLimits, RawFormsFailInsteadOfTruncating) {
  for (Int n : {PathTempSize - 1, PathTempSize, 3 * PathTempSize}) {
    SCOPED_TRACE(n);
    const std::u16string name(size_t(n), u'x');                        // a result without separators
    const std::u16string folders = u"d/" + std::u16string(size_t(n) - 2, u'x');  // and one with
    PathTemp temp;
    struct Case {
      std::u16string path, result;
      CChar *(*run)(CChar *path, PathTemp &temp);
      Str (*run_str)(const Str &path);
    } cases[] = {
        {folders + u"/f", folders, [](CChar *p, PathTemp &t) { return PathParent(p, 0, t); },
         [](const Str &p) { return PathParent(p, 0); }},
        {folders + u"/f", folders, [](CChar *p, PathTemp &t) { return PathParent(p, -1, t); },
         [](const Str &p) { return PathParent(p); }},
        {folders + u".e", folders, [](CChar *p, PathTemp &t) { return PathNoExtension(p, t); },
         [](const Str &p) { return PathNoExtension(p); }},
        {u"a/" + name + u"/", name, [](CChar *p, PathTemp &t) { return PathBaseName(p, false, t); },
         [](const Str &p) { return PathBaseName(p); }},
        {u"a." + name + u"/", name, [](CChar *p, PathTemp &t) { return PathExtension(p, t); },
         [](const Str &p) { return PathExtension(p); }},
        {name + u"/f", name, [](CChar *p, PathTemp &t) { return PathFirst(p, t); },
         [](const Str &p) { return PathFirst(p); }},
    };
    for (const Case &c : cases) {
      EXPECT_EQ(std::u16string(c.run(c.path.c_str(), temp)), n < PathTempSize ? c.result : u"");
      EXPECT_EQ(Chars(c.run_str(Str(c.path.c_str()))), c.result);
    }
    // tails of the path are pointed to, whatever their length
    std::u16string folder = u"z/" + name + u"/";
    EXPECT_EQ(PathBaseName(folder.c_str(), true, temp), folder.c_str() + 2);
    EXPECT_EQ(PathFirst(name.c_str(), temp), name.c_str());
    EXPECT_EQ(PathAfterFirst(folder.c_str()), folder.c_str() + 2);
  }
}
