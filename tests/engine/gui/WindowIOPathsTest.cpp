// The file dialog's path rules: root and sub folders, a typed name kept inside the root as the
// disk resolves it, the extension rule, name parameters, Up and the size column.
#include "gui/WindowIOPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "../file/FileTestSupport.h"
#include "support/StrText.h"

using namespace XN;
using namespace XNTest;

namespace {
// The engine form of a test path: '\' separators.
std::string Back(std::string path) {
  for (char &c : path)
    if (c == '/') c = '\\';
  return path;
}
}  // namespace

TEST(WindowIOPaths, RootAndSubFolders) {
  TempFolder dir;
  InFolder in(dir.path);
  EXPECT_EQ(Narrow(WindowIORoot(u"Data/Modules/")), Back(dir.path + "/Data/Modules/"));
  EXPECT_EQ(Narrow(WindowIORoot(u"Data/Modules")), Back(dir.path + "/Data/Modules/"));
  EXPECT_EQ(Narrow(WindowIORoot(u"/a/b/../c")), "\\a\\c\\");
  EXPECT_EQ(Narrow(WindowIORoot(Str())), "");
  EXPECT_EQ(Narrow(WindowIOSubPath(u"a/b")), "a\\b\\");
  EXPECT_EQ(Narrow(WindowIOSubPath(u"a/../b/")), "b\\");
  EXPECT_EQ(Narrow(WindowIOSubPath(u"../x")), "");
  EXPECT_EQ(Narrow(WindowIOSubPath(u"a/../../x")), "");
  EXPECT_EQ(Narrow(WindowIOSubPath(u"..x/")), "..x\\");
  EXPECT_EQ(Narrow(WindowIOSubPath(Str())), "");
}

// Typed names against a root T/Data/ beside a folder T/data (another folder on this disk), with
// links inside it pointing out, in, and at nothing.
TEST(WindowIOPaths, TypedNamesStayInsideTheRoot) {
  TempFolder dir;
  for (const char *folder : {"Data", "Data/sub", "data", "outside"}) mkdir((dir / folder).c_str(), 0700);
  ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "Data/out").c_str()), 0);
  ASSERT_EQ(symlink((dir / "Data/sub").c_str(), (dir / "Data/in").c_str()), 0);
  ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "Data/dangling").c_str()), 0);
  const Str root = WindowIORoot(Name(dir / "Data"));
  const std::string r = Back(dir.path + "/Data/");
  const std::string long_name(1100, 'n');
  struct Case {
    const char *sub;
    std::string typed, full;  // full "": refused
  } cases[] = {
      {"", "x.modules", r + "x.modules"},
      {"", "../", ""},
      {"", "..\\", ""},
      {"sub/", "../../Data/x", r + "x"},
      {"", "../Data/sub/new/y", r + "sub\\new\\y"},
      {"", "../data/x", ""},  // another folder than the root, told apart by letter case
      {"", "../data", ""},
      {"", "out/x", ""},  // a link out of the root
      {"", "out", ""},
      {"", "in/x", r + "in\\x"},
      {"", "dangling", ""},  // a link to nothing
      {"", "new/../x", r + "x"},
      {"", "new/../../x", ""},
      {"", dir.path + "/outside/x", ""},
      {"", dir.path + "/Data/sub", r + "sub"},
      {"", "/", ""},
      {"", long_name, r + long_name},  // too long for the disk: as typed, for the disk to refuse
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed.substr(0, 40));
    EXPECT_EQ(Narrow(WindowIOFullName(root, Name(c.sub), Name(c.typed))), c.full);
  }
  // Without a root (after a quick path) any name is taken.
  EXPECT_EQ(Narrow(WindowIOFullName(Str(), Name(Back(dir.path + "/Data/")), u"../outside")), Back(dir.path + "/outside"));
  EXPECT_FALSE(PathInsideOnDisk(u"relative", root));
  EXPECT_TRUE(PathInsideOnDisk(Name(dir.path), u"/"));
}

TEST(WindowIOPaths, ExtensionRules) {
  Mems<Str> modules;
  modules.setNum(1);
  modules[0] = u".modules";
  struct Case {
    CChar *name;
    Int rule;
    const char *result;
  } cases[] = {
      {u"Test", 2, "Test.modules"},         {u"Test.txt", 2, "Test.txt.modules"}, {u"x.MODULES", 2, "x.MODULES"},
      {u"Test", 1, "Test.modules"},         {u"Test.txt", 1, "Test.txt"},         {u"Test", 0, "Test"},
      {u"a.b\\Test", 1, "a.b\\Test.modules"},
  };
  for (const Case &c : cases) EXPECT_EQ(Narrow(WithExtension(c.name, modules, c.rule)), c.result) << Narrow(c.name) << c.rule;
  EXPECT_EQ(Narrow(WithExtension(u"Test", Mems<Str>(), 2)), "Test");
  EXPECT_TRUE(HasListedExtension(u"any", Mems<Str>()));
  EXPECT_FALSE(HasListedExtension(u"modules", modules));
}

TEST(WindowIOPaths, NameParameters) {
  struct Case {
    CChar *full;
    const char *path, *params;
  } cases[] = {
      {u"a.txt", "a.txt", ""},
      {u"a.txt?x=1?flag?y=2=3?", "a.txt", "?x=1?flag?y=2?"},
      {u"dir\\a?=v", "dir\\a", "?=v"},
      {u"?k", "", "?k"},
  };
  for (const Case &c : cases) {
    Str params;
    EXPECT_EQ(Narrow(SplitNameParams(c.full, params)), c.path) << Narrow(c.full);
    EXPECT_EQ(Narrow(params), c.params) << Narrow(c.full);
  }
}

TEST(WindowIOPaths, UpAndSizeText) {
  struct Case {
    CChar *sub;
    bool moved;
    const char *after, *last;
  } cases[] = {
      {u"a\\b\\", true, "a\\", "b"}, {u"a/", true, "", "a"}, {u"", false, "", "-"}, {u"a\\b", false, "a\\b", "-"},
  };
  for (const Case &c : cases) {
    Str sub = c.sub, last = u"-";
    EXPECT_EQ(SubPathUp(sub, last), c.moved) << Narrow(c.sub);
    EXPECT_EQ(Narrow(sub), c.after);
    EXPECT_EQ(Narrow(last), c.last);
  }
  EXPECT_EQ(Narrow(SizeText(1)), "1 KB");
  EXPECT_EQ(Narrow(SizeText(0)), "0 KB");
  EXPECT_EQ(Narrow(SizeText(1048577)), "1 025 KB");
  EXPECT_EQ(Narrow(SizeText(~0ULL)), "18 014 398 509 481 984 KB");
}
