// Build-tool parameter texts, exactly as the tools parse them, and the registry look-ups.
#include <gtest/gtest.h>

#include "engine/file/FileTestSupport.h"
#include "platform/DataPath.h"
#include "platform/BuildTools.h"
#include "platform/Registry.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;

// The parameter texts are built while the table is initialised, so the data path has to be set
// first: a relative "s.sln" becomes "C:\Game\s.sln", while a full path such as "D:/s.sln" gets no
// prefix.
TEST(BuildTools, ParameterTexts) {
  DataPathSet(u"C:\\Game\\");
  // A quote inside a value is escaped, so Rel"ease /t:Clean stays one configuration value and its
  // /t:Clean can't act as a separate switch. A control character in a value, such as a newline or
  // tab, makes the whole text empty.
  struct Case {
    Str text;
    const char16_t *expected;
  } cases[] = {
      {MSBuildCommand(u"Proj/a.vcxproj", u"", u""), u"\"C:\\Game\\Proj/a.vcxproj\" /Verbosity:minimal /nologo"},
      {MSBuildCommand(u"D:\\x\\..\\p.sln", u"Release", u"x64"),
       u"\"D:\\p.sln\" /Verbosity:minimal /nologo /p:Configuration=\"Release\" /p:Platform=\"x64\""},
      {MSBuildCommand(u"D:/p.sln", u"Rel\"ease /t:Clean", u""),
       u"\"D:/p.sln\" /Verbosity:minimal /nologo /p:Configuration=\"Rel\\\"ease /t:Clean\""},
      {MSBuildCommand(u"D:/p.sln", u"Debug\n", u""), u""},  // a control character
      {DevEnvCommand(u"D:/s.sln", u"Debug", u"", u""), u"/Build \"Debug\" \"D:/s.sln\""},
      {DevEnvCommand(u"s.sln", u"Debug", u"Win32", u"log.txt"),
       u"/Build \"Debug|Win32\" \"C:\\Game\\s.sln\" /Out \"C:\\Game\\log.txt\""},
      {MakeCommand(u"C:\\Projects\\Game\\", u"Release", 8), u"CONF=\"Release\" -j8 -C \"C:/Projects/Game/\""},
      {MakeCommand(u"/src/a b", u"", 1), u"CONF=\"\" -j1 -C \"/src/a b\""},
      {XcodeBuildCommand(u"a\\b.xcodeproj", u"Release", u"Game", u""),
       u"-project \"a/b.xcodeproj\" -target \"Game\" -configuration \"Release\""},
      {XcodeBuildCommand(u"a.xcodeproj", u"Debug", u"G", u"iphoneos"),
       u"-project \"a.xcodeproj\" -target \"G\" -configuration \"Debug\" -sdk \"iphoneos\""},
      {XcodeCleanCommand(u"a.xcodeproj", u"Debug", u"G", u""), u"clean -project \"a.xcodeproj\" -target \"G\" -configuration \"Debug\""},
      {XcodeCleanCommand(u"a.xcodeproj", u"Debug", u"G\t", u""), u""},
  };
  // The path is global, so it is emptied before the checks; the texts in the table are already
  // built and keep the old one.
  DataPathSet(Str());
  for (const Case &c : cases) EXPECT_EQ(XNTest::Chars(c.text), c.expected);
  VecI2 versions = VisualStudioVersions();
  EXPECT_TRUE(versions.x == 14 && versions.y == 14);
}

TEST(BuildTools, InstalledToolsFromTheRegistry) {
  // Declared before env, so it is destroyed after it: the folder outlives the variable's scope.
  XNTest::TempFolder dir;
  XNTest::ScopedEnvironment env("XN_REGISTRY_DIR", dir.path.c_str());
  // Nothing is registered yet, so the paths found below come from the values this test writes.
  EXPECT_EQ(MSBuildPath().length(), 0);
  Str tools = u"Software/Microsoft/MSBuild/ToolsVersions/";
  ASSERT_TRUE(RegSetString(RegLocalMachine, tools + u"14.0/MSBuildToolsPath", u"C:\\MSBuild\\14.0\\Bin\\"));
  EXPECT_EQ(XNTest::Chars(MSBuildPath()), u"C:\\MSBuild\\14.0\\Bin\\MSBuild.exe");
  // The 14.0 entry stays, so this also checks that the higher version wins. This folder has no
  // trailing backslash, yet the result has exactly one before MSBuild.exe.
  ASSERT_TRUE(RegSetString(RegLocalMachine, tools + u"15.0/MSBuildToolsPath", u"C:\\MSBuild\\15.0\\Bin"));
  EXPECT_EQ(XNTest::Chars(MSBuildPath()), u"C:\\MSBuild\\15.0\\Bin\\MSBuild.exe");
  ASSERT_TRUE(RegSetString(RegLocalMachine, u"Software/Microsoft/VisualStudio/14.0/Setup/VS/ProductDir", u"C:\\VS14\\"));
  EXPECT_EQ(XNTest::Chars(VisualStudioPath(14, false)), u"C:\\VS14\\");
  // Only the Setup/VS entry was written, and a look-up with true doesn't fall back to it.
  EXPECT_EQ(VisualStudioPath(14, true).length(), 0);
}
