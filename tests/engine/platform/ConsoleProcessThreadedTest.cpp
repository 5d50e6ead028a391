// Console processes against shell scripts the test writes: line ends, UTF-8 held back across
// writes, raw bytes, exit codes and signals, commands of several lines, literal arguments,
// script names that begin with "-".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "application/ProcessClose.h"
#include "engine/file/FileTestSupport.h"
#include "platform/ConsoleProcess.h"
#include "platform/ExecutablePath.h"
#include "platform/PathSplit.h"
#include "platform/Process.h"
#include "platform/ProcessControl.h"
#include "support/StrText.h"

using namespace XN;

namespace {
class ConsoleProcessThreaded : public ::testing::Test {
 protected:
  XNTest::TempFolder dir_;
  // Writes an executable script and gives its engine name.
  Str script(const std::string &name, const std::string &body) const {
    std::string path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    return XNTest::Name(path);
  }
  // Runs to the end and returns everything get gave.
  static std::u16string Finished(ConsoleProcess &p) {
    EXPECT_TRUE(p.wait(60000));
    EXPECT_FALSE(p.active());
    return XNTest::Chars(p.get());
  }
};
}  // namespace

TEST_F(ConsoleProcessThreaded, TextModeLinesZerosAndExitCode) {
  ConsoleProcess p;
  ASSERT_TRUE(p.run(script("lines.sh", "printf 'one\\r\\ntwo\\0three\\r\\n' ; printf 'err\\n' >&2 ; exit 3\n")));
  EXPECT_TRUE(p.created());
  EXPECT_NE(p.id(), 0u);
  EXPECT_EQ(Finished(p), u"one\ntwothree\nerr\n");
  EXPECT_EQ(p.exitCode(), 3);
  EXPECT_EQ(p.get().length(), 0);  // taken already
  p.del();
  EXPECT_FALSE(p.created());
  EXPECT_EQ(p.exitCode(), -1);
}

TEST_F(ConsoleProcessThreaded, RawModeKeepsEveryByteOnEveryGet) {
  ConsoleProcess p;
  ASSERT_TRUE(p.run(script("raw.sh", "printf 'a\\0b\\r\\n\\377'\n"), u"", false, true));
  std::u16string expected = {u'a', 0, u'b', u'\r', u'\n', 0xFF};
  EXPECT_EQ(Finished(p), expected);
  EXPECT_EQ(XNTest::Chars(p.get()), expected);
  EXPECT_EQ(p.exitCode(), 0);
}

// A character split between two writes comes whole from the later get.
TEST_F(ConsoleProcessThreaded, SplitCharactersAreHeldBack) {
  struct Case {
    const char *first, *second;
    std::u16string whole;
  } cases[] = {{"\\305", "\\274", u"ż"}, {"\\342\\202", "\\254", u"€"}, {"\\342", "\\202\\254", u"€"}, {"\\360\\237\\230", "\\200", u"?"}};
  Int n = 0;
  for (const Case &c : cases) {
    std::string go = dir_ / ("go" + std::to_string(n));
    ConsoleProcess p;
    ASSERT_TRUE(p.run(script("split" + std::to_string(n++) + ".sh", std::string("printf 'x") + c.first + "'\nwhile [ ! -e '" + go +
                                                                        "' ]; do sleep 0.01; done\nprintf '" + c.second + "y'\n")));
    std::u16string got;
    for (int i = 0; i < 6000 && got.empty(); i++) {
      got = XNTest::Chars(p.get());
      if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, u"x");
    std::ofstream(go) << "";
    EXPECT_EQ(Finished(p), c.whole + u"y");
  }
}

TEST_F(ConsoleProcessThreaded, CommandsArgumentsAndFolders) {
  ConsoleProcess p;
  ASSERT_TRUE(p.runCommand(u"echo one\r\necho two", XNTest::Name(dir_.path)));
  EXPECT_EQ(Finished(p), u"one\ntwo\n");

  Str args = script("args.sh", "pwd; for a in \"$@\"; do printf '[%s]' \"$a\"; done\n");
  ASSERT_TRUE(p.run(args, u"\"a\\\"b\" c&d \"e;f g\" $HOME `x` \"\""));
  EXPECT_EQ(Finished(p), XNTest::Chars(XNTest::Name(dir_.path)) + u"\n[a\"b][c&d][e;f g][$HOME][`x`][]");
  // A program that is no script starts in the caller's folder with its name as argument 0.
  ASSERT_TRUE(p.run(u"/bin/echo", u"x \"y z\""));
  EXPECT_EQ(Finished(p), u"x y z\n");
  EXPECT_FALSE(p.run(u""));
  EXPECT_FALSE(p.run(XNTest::Name(dir_ / "missing-program")));
  EXPECT_FALSE(p.created());
}

// A script whose name begins with '-' runs as the script, not as options of the shell.
TEST_F(ConsoleProcessThreaded, ScriptNamesThatLookLikeOptions) {
  for (const char *name : {"-x.sh", "-c.cmd", "--.bat", "-.sh"}) {
    ConsoleProcess p;
    ASSERT_TRUE(p.run(script(name, "printf 'ran %s' \"$1\"\n"), u"arg")) << name;
    EXPECT_EQ(Finished(p), u"ran arg") << name;
    EXPECT_EQ(p.exitCode(), 0) << name;
  }
}

// Killed children report 128 + the signal; a child that never writes is forgotten at once.
TEST_F(ConsoleProcessThreaded, KillAndDel) {
  ConsoleProcess p;
  ASSERT_TRUE(p.run(script("sleeper.sh", "exec sleep 60\n")));
  EXPECT_TRUE(p.active());
  EXPECT_FALSE(p.wait(20));
  p.kill();
  EXPECT_EQ(p.exitCode(), 128 + 9);
  EXPECT_FALSE(p.created());

  ASSERT_TRUE(p.run(script("sleeper.sh", "exec sleep 60\n")));
  UInt child = p.id();
  p.del();
  EXPECT_TRUE(ProcessWait(child, 60000));
  EXPECT_FALSE(p.active());

  ASSERT_TRUE(p.run(script("term.sh", "exec sleep 60\n")));
  p.close();
  EXPECT_TRUE(p.wait(60000));
  EXPECT_EQ(p.exitCode(), 128 + 15);
  // A process without a window of ours is asked to close by SIGTERM.
  ASSERT_TRUE(p.run(script("term.sh", "exec sleep 60\n")));
  ProcessClose(p.id());
  EXPECT_TRUE(p.wait(60000));
  EXPECT_EQ(p.exitCode(), 128 + 15);
  ProcessClose(0u);
}

TEST_F(ConsoleProcessThreaded, FindKillAndNames) {
  std::string sleeper = dir_ / "UniqueSleeper";
  std::filesystem::copy_file("/bin/sleep", sleeper);
  ConsoleProcess p;
  ASSERT_TRUE(p.run(XNTest::Name(sleeper), u"60"));
  // The child's exec may take a moment to show its new name.
  UInt found = 0;
  for (int i = 0; i < 6000 && !found; i++) {
    found = ProcessFind(u"uniquesleeper");
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(found, p.id());
  EXPECT_EQ(ProcessFind(XNTest::Name(sleeper)), p.id());
  EXPECT_EQ(ProcessFind(u"UNIQUESLEEPER"), p.id());
  Char buffer[4096];
  EXPECT_TRUE(ProcessExePath(p.id(), buffer, 4096));
  EXPECT_EQ(XNTest::Chars(buffer), XNTest::Chars(XNTest::Name(sleeper)));
  EXPECT_FALSE(ProcessExePath(p.id(), buffer, 3));
  EXPECT_EQ(buffer[0], 0);
  EXPECT_TRUE(ProcessKill(u"UniqueSleeper"));
  EXPECT_TRUE(p.wait(60000));
  EXPECT_EQ(p.exitCode(), 128 + 9);
  EXPECT_EQ(ProcessFind(u""), 0u);
  EXPECT_EQ(ProcessFind(u"no such program here"), 0u);
  EXPECT_FALSE(ProcessKill(0u));
  EXPECT_FALSE(ProcessKill(u"no such program here"));
  EXPECT_FALSE(ProcessExePath(0, buffer, 4096));
  Memc<UInt> ids;
  ASSERT_TRUE(ProcessList(ids));
  EXPECT_TRUE(std::find(ids.begin(), ids.end(), UInt(getpid())) != ids.end());
}

// wait: true at once without a child, false at once while it runs, and after the child's end
// with its exit code recorded.
TEST_F(ConsoleProcessThreaded, WaitForTheChild) {
  PipedProcess p;
  EXPECT_TRUE(p.wait(0));
  ASSERT_TRUE(p.run(script("one.sh", "sleep 1\nexit 4\n")));
  EXPECT_FALSE(p.wait(0));
  EXPECT_EQ(p.exitCode(), -1);
  EXPECT_TRUE(p.wait(-1));
  EXPECT_EQ(p.exitCode(), 4);
  EXPECT_FALSE(p.active());
}
