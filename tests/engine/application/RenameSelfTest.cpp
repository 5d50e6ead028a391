// Renaming the executable's file: the new path is kept only when the file really moved.
#include <gtest/gtest.h>

#include "application/Application.h"
#include "engine/file/FileTestSupport.h"

using namespace XN;
using namespace XNTest;

TEST(RenameSelf, MovesTheFileAndKeepsTheNewPathOnlyOnSuccess) {
  TempFolder dir;
  XNTest::WriteBytes(dir / "program", {7});
  Str saved = App.exe_path;
  App.exe_path = Name(dir / "program");
  EXPECT_TRUE(App.renameSelf(Name(dir / "renamed")));
  EXPECT_EQ(Chars(App.exe_path), Chars(Name(dir / "renamed")));
  EXPECT_EQ(ReadBytes(dir / "renamed"), Bytes{7});
  // Into a folder that does not exist: nothing moves, the path stays.
  EXPECT_FALSE(App.renameSelf(Name(dir / "none/program")));
  EXPECT_EQ(Chars(App.exe_path), Chars(Name(dir / "renamed")));
  App.exe_path = Str();
  EXPECT_FALSE(App.renameSelf(Name(dir / "other")));
  App.exe_path = saved;
}
