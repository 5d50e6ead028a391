// Run never goes through a shell: fake "xdg-open" and "pkexec" programs first on PATH record the
// arguments and folder they were started with.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "platform/DataPath.h"
#include "platform/ShellRun.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// A script that writes its name, folder and arguments (each ended by a zero byte) to
// <folder>/<name>.out, through a temporary file renamed at the end.
const char RecorderScript[] =
    "#!/bin/sh\n"
    "out=\"$RUN_RECORD_DIR/$(basename \"$0\").out\"\n"
    "{ printf '%s\\0' \"$(pwd)\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.tmp\"\n"
    "mv \"$out.tmp\" \"$out\"\n";

class ShellRunTest : public ::testing::Test {
 protected:
  XNTest::TempFolder dir_;
  XNTest::ScopedEnvironment env_;
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "bin");
    std::filesystem::create_directories(dir_ / "my dir");
    for (const char *name : {"bin/xdg-open", "bin/pkexec", "my dir/tool"}) script(dir_ / name);
    std::string path = dir_ / "bin";
    if (const char *old = getenv("PATH")) path += std::string(":") + old;
    env_.set("PATH", path.c_str());
    env_.set("RUN_RECORD_DIR", dir_.path.c_str());
  }
  void TearDown() override { DataPathSet(Str()); }
  static void script(const std::string &path) {
    std::ofstream(path) << RecorderScript;
    chmod(path.c_str(), 0755);
  }
  // The recorded folder and arguments of a fake program, once it has written them (the wait ends
  // after 30 s so a program that never ran fails the test).
  std::vector<std::string> recorded(const std::string &name) {
    std::string path = dir_ / (name + ".out");
    for (int i = 0; i < 3000 && !std::filesystem::exists(path); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> parts;
    std::string all = s.str(), part;
    for (char c : all) {
      if (c) part += c;
      else parts.push_back(part), part.clear();
    }
    std::filesystem::remove(path);
    return parts;
  }
};

const char16_t *const RunAddress = u"http://x.org/a b/\"q\"/$(touch RAN)/`touch RAN`;touch RAN&'s'";
}  // namespace

// The address arrives as one argument, untouched, with the administrator flag too.
TEST_F(ShellRunTest, AddressIsOneArgument) {
  for (bool admin : {false, true}) {
    ASSERT_TRUE(XN::Run(RunAddress, u"ignored params", false, admin));
    std::vector<std::string> got = recorded("xdg-open");
    ASSERT_EQ(got.size(), 2u) << admin;
    EXPECT_EQ(got[1], "http://x.org/a b/\"q\"/$(touch RAN)/`touch RAN`;touch RAN&'s'");
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "RAN"));
  EXPECT_FALSE(std::filesystem::exists("RAN"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pkexec.out"));
}

// A program starts in its own folder with its parameters split by the Windows rules; with the
// administrator flag through pkexec. A document goes to xdg-open; a missing file starts nothing.
TEST_F(ShellRunTest, ProgramsAndDocuments) {
  std::string tool = dir_ / "my dir/tool";
  Str engine_tool = XNTest::Name(dir_.path);
  engine_tool += u"\\my dir\\tool";
  ASSERT_TRUE(XN::Run(engine_tool, u"a \"b c\" $(x) d\\\"e"));
  std::vector<std::string> expected = {dir_ / "my dir", "a", "b c", "$(x)", "d\"e"};
  EXPECT_EQ(recorded("tool"), expected);

  ASSERT_TRUE(XN::Run(engine_tool, u"p", false, true));
  expected = {dir_ / "my dir", tool, "p"};
  EXPECT_EQ(recorded("pkexec"), expected);

  std::ofstream(dir_ / "my dir/notes $x.txt") << "text";
  ASSERT_TRUE(XN::Run(XNTest::Name(dir_ / "my dir/notes $x.txt"), u"not passed"));
  expected = {dir_ / "my dir", dir_ / "my dir/notes $x.txt"};
  EXPECT_EQ(recorded("xdg-open"), expected);

  EXPECT_FALSE(XN::Run(XNTest::Name(dir_ / "missing")));
  EXPECT_TRUE(XN::Run(Str()));  // nothing to start
}

// A relative target is looked for under the data folder when that is set.
TEST_F(ShellRunTest, RelativeTargetsUnderTheDataFolder) {
  DataPathSet(XNTest::Name(dir_ / "my dir"));
  ASSERT_TRUE(XN::Run(u"tool", u"x"));
  std::vector<std::string> expected = {dir_ / "my dir", "x"};
  EXPECT_EQ(recorded("tool"), expected);
  DataPathSet(Str());
  XNTest::InFolder in(dir_.path);
  ASSERT_TRUE(XN::Run(u"my dir/tool"));
  expected = {dir_ / "my dir"};
  EXPECT_EQ(recorded("tool"), expected);
}
