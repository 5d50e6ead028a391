// The file dialog's rename: a change of letter case works, another entry's name is refused with
// both files kept.
#include "gui/WindowIORename.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../file/FileTestSupport.h"

using namespace XN;
using namespace XNTest;

TEST(WindowIORename, CaseOnlyWorksOtherNamesAreKept) {
  TempFolder dir;
  WriteBytes(dir / "a.txt", {1});
  WriteBytes(dir / "b.txt", {2});
  mkdir((dir / "folder").c_str(), 0700);
  EXPECT_TRUE(WindowIORename(Name(dir / "a.txt"), Name(dir / "A.TXT")));  // letter case only
  EXPECT_EQ(Tree(dir.path), "A.TXT=1 b.txt=2 folder/");
  struct Case {
    const char *from, *to;
  } refused[] = {
      {"A.TXT", "b.txt"}, {"A.TXT", "B.TXT"},  // another file, as spelled or in another case
      {"A.TXT", "folder"}, {"folder", "b.txt"}, {"missing", "c.txt"}, {"A.TXT", ""},
  };
  for (const Case &c : refused) {
    EXPECT_FALSE(WindowIORename(Name(dir / c.from), c.to[0] ? Name(dir / c.to) : Str())) << c.from << " " << c.to;
    EXPECT_EQ(Tree(dir.path), "A.TXT=1 b.txt=2 folder/") << c.from << " " << c.to;
  }
  EXPECT_TRUE(WindowIORename(Name(dir / "folder"), Name(dir / "Renamed")));
  EXPECT_EQ(Tree(dir.path), "A.TXT=1 Renamed/ b.txt=2");
}
