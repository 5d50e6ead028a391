#include "application/ExitReport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "application/Application.h"
#include "base/InitOrder.h"
#include "memory/Memory.h"
#include "string/Str.h"
#include "engine/file/FileTestSupport.h"

using namespace XN;
using XNTest::TempFolder;
using testing::ExitedWithCode;

// Child programs: this test executable, started again with XN_TEST_EXIT_SCENARIO set, plays the
// scenario in a static initialiser that runs right after the process start, before any engine
// global exists and before anything in the process has allocated, and ends there.
namespace {
Bool Is(const char *scenario, const char *name) { return !std::strcmp(scenario, name); }

void PlayScenario() {
  const char *scenario = std::getenv("XN_TEST_EXIT_SCENARIO");
  if (!scenario) return;
  if (Is(scenario, "nothing alive")) {
    App.flag = AppFlagBit(APP_MEMORY_LEAKS);
    ListMemoryLeaks();
    exit(0);
  }
  if (Is(scenario, "one leak") || Is(scenario, "two leaks")) {
    App.flag = AppFlagBit(APP_MEMORY_LEAKS);
    Alloc(16);
    if (Is(scenario, "two leaks")) Alloc(16);
    ListMemoryLeaks();
  }
  if (Is(scenario, "leak unreported")) {
    Alloc(16);
    ListMemoryLeaks();
    exit(0);
  }
  if (Is(scenario, "freed by a global")) {
    App.flag = AppFlagBit(APP_MEMORY_LEAKS);
    static Str owned(u"freed when the globals are destroyed");
    ListMemoryLeaks();
  }
  if (Is(scenario, "delete self")) {  // the end of delete
    App.exe_path = std::getenv("XN_TEST_EXIT_ARG");
    App.deleteSelfAtExit();
    App.deleteSelf();
    App.closed = true;
    ListMemoryLeaks();
    exit(0);
  }
  _exit(99);  // an unknown scenario, or one that did not end the process
}
struct Scenario {
  Scenario() { PlayScenario(); }
};
__attribute__((init_priority(InitBeforeGlobals))) Scenario Play;

// Child programs of another kind: with XN_TEST_AT_MAIN set, the scenario is played once the
// entry point has begun, when every global exists, and ends the process.
class AtMain : public ::testing::Environment {
 public:
  void SetUp() override {
    const char *scenario = std::getenv("XN_TEST_AT_MAIN");
    if (Is(scenario, "delete self")) {
      App.deleteSelfAtExit();
      App.deleteSelf();
      _exit(0);
    }
    if (Is(scenario, "path known")) _exit(App.exe_path.length() ? 0 : 1);
    _exit(99);
  }
};
struct AtMainScenario {
  AtMainScenario() {
    if (std::getenv("XN_TEST_AT_MAIN")) ::testing::AddGlobalTestEnvironment(new AtMain);
  }
} PlayAtMain;

// The running program's own file, opened through the system's link to it: unlike the path the
// link names, it still reaches this program after a rebuild replaced the file during the run.
std::string ThisExecutable() { return "/proc/self/exe"; }

[[noreturn]] void RunChild(const std::string &executable, const char *scenario, const char *arg = nullptr) {
  setenv("XN_TEST_EXIT_SCENARIO", scenario, 1);
  if (arg) setenv("XN_TEST_EXIT_ARG", arg, 1);
  // The blocks these children leak on purpose are the engine's report to make, not the
  // sanitizer's.
  const char *asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  execl(executable.c_str(), executable.c_str(), static_cast<char *>(nullptr));
  _exit(98);
}

[[noreturn]] void RunAtMain(const std::string &executable, const char *scenario) {
  setenv("XN_TEST_AT_MAIN", scenario, 1);
  execl(executable.c_str(), executable.c_str(), static_cast<char *>(nullptr));
  _exit(98);
}

}  // namespace

TEST(ExitReportVariants, NothingAliveEndsNormally) {
  EXPECT_EXIT(RunChild(ThisExecutable(), "nothing alive"), ExitedWithCode(0), "^$");
}

TEST(ExitReportVariants, LeakedBlocksAreCounted) {
  EXPECT_EXIT(RunChild(ThisExecutable(), "one leak"), ExitedWithCode(255), "^1 Memory Leak\\(s\\)\n$");
  EXPECT_EXIT(RunChild(ThisExecutable(), "two leaks"), ExitedWithCode(255), "^2 Memory Leak\\(s\\)\n$");
}

TEST(ExitReportVariants, OnlyWhenTheApplicationAsks) {
  EXPECT_EXIT(RunChild(ThisExecutable(), "leak unreported"), ExitedWithCode(0), "^$");
}

TEST(ExitReportVariants, CountedAfterTheGlobalsAreDestroyed) {
  // Alive when the report began, freed by the exit processing: no report, a clean end.
  EXPECT_EXIT(RunChild(ThisExecutable(), "freed by a global"), ExitedWithCode(0), "^$");
}

TEST(DeleteSelf, RunningExecutableRemovesItsFile) {
  TempFolder folder;
  std::string copy = folder.path + "/copy of the tests";
  ASSERT_TRUE(std::filesystem::copy_file(ThisExecutable(), copy));
  chmod(copy.c_str(), 0755);
  EXPECT_EXIT(RunChild(copy, "delete self", copy.c_str()), ExitedWithCode(0), "^$");
  EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST(DeleteSelf, TheStartUpKnowsTheExecutable) {
  TempFolder folder;
  std::string copy = folder.path + "/copy of the tests \xC5\x82";
  ASSERT_TRUE(std::filesystem::copy_file(ThisExecutable(), copy));
  chmod(copy.c_str(), 0755);
  EXPECT_EXIT(RunAtMain(copy, "delete self"), ExitedWithCode(0), "^$");
  EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST(DeleteSelf, NoPathForANameTheEngineCannotHold) {
  TempFolder folder;
  for (const char *name : {"/not UTF-8 \xFF", "/beyond 16 bits \xF0\x9F\x98\x80", "/plain"}) {
    std::string copy = folder.path + name;
    ASSERT_TRUE(std::filesystem::copy_file(ThisExecutable(), copy));
    chmod(copy.c_str(), 0755);
    // The copy of a program must be deleted by a path that names it, or not at all.
    Bool held = !std::strcmp(name, "/plain");
    EXPECT_EXIT(RunAtMain(copy, "path known"), ExitedWithCode(held ? 0 : 1), "^$") << name;
  }
}

TEST(DeleteSelf, NameIsNeverInterpreted) {
  TempFolder folder;
  // UTF-8 on disk; characters a shell or a batch file would act on.
  std::string name = "kelvor \xC5\x82 $(touch made) %PATH% \"q\"; `x`.exe";
  std::ofstream(folder.path + "/" + name) << "image";
  Str saved = App.exe_path;
  App.exe_path = Str(folder.path.c_str()) + u"/kelvor ł $(touch made) %PATH% \"q\"; `x`.exe";

  App.deleteSelf();  // not asked for
  EXPECT_TRUE(std::filesystem::exists(folder.path + "/" + name));
  App.deleteSelfAtExit();
  App.deleteSelf();
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/" + name));
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/made"));
  EXPECT_FALSE(std::filesystem::exists("made"));

  App.delete_self = false;
  App.exe_path = saved;
}
