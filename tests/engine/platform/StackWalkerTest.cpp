// The call-stack walker objects over three named functions of a test library: names innermost
// first without start frames, the endless-recursion guard, module and frame reports, and the
// refusal to walk another thread.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/CallStack.h"
#include "platform/StackWalker.h"
#include "string/Str.h"
#include "string/Utf8.h"
#include "support/StrText.h"

using namespace XN;

namespace {
using StackCall = void (*)(void (*)(void *), void *);
using StackRecurseCall = void (*)(int, void (*)(void *), void *);

// The stack library, opened once and kept for the run.
void *StackLibrary() {
  static void *library = [] {
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    return dlopen((exe.substr(0, exe.rfind('/')) + "/" + XN_TEST_LIB_STACK).c_str(), RTLD_NOW);
  }();
  return library;
}

std::string StackUtf8(const Str &text) { return XNTest::Text(UTF8(text)); }

struct StackWalks {
  Str slow, fast;
  Bool slow_ok = false, fast_ok = false;
};

// A walker that records what it reports.
class RecordingWalker : public StackWalker::StackWalker {
 public:
  std::vector<std::string> errors, modules, entries, lines;
  Int last_entries = 0;

 protected:
  void reportModule(CChar8 *image, CChar8 *module, ULong base, UInt size, UInt result, CChar8 *type, CChar8 *pdb, ULong version) override {
    modules.push_back(module);
    StackWalker::reportModule(image, module, base, size, result, type, pdb, version);
  }
  void reportEntry(::XN::StackWalker::CallstackEntryType type, ::XN::StackWalker::CallstackEntry &entry) override {
    if (type == ::XN::StackWalker::lastEntry) last_entries++;
    else entries.push_back(entry.name);
    StackWalker::reportEntry(type, entry);
  }
  void reportError(CChar8 *function, UInt error, ULong address) override {
    errors.push_back(function);
    StackWalker::reportError(function, error, address);
  }
  void output(CChar8 *text) override { lines.push_back(text); }
};
}  // namespace

TEST(StackWalker, NamesInnermostFirstWithoutStartFrames) {
  ASSERT_NE(StackLibrary(), nullptr) << dlerror();
  auto outer = reinterpret_cast<StackCall>(dlsym(StackLibrary(), "StackOuter"));
  ASSERT_NE(outer, nullptr);
  StackWalks walks;
  outer(
      [](void *user) {
        StackWalks &w = *static_cast<StackWalks *>(user);
        w.slow_ok = GetCallStack(w.slow);
        w.fast_ok = GetCallStackFast(w.fast);
      },
      &walks);
  ASSERT_TRUE(walks.slow_ok && walks.fast_ok);
  std::string slow = StackUtf8(walks.slow), fast = StackUtf8(walks.fast);
  // The callback has no exported name: the fast walk starts with the library's functions (what
  // follows them depends on which of the test program's symbols the linker exported).
  const std::string library = "StackInner\nStackMiddle\nStackOuter";
  EXPECT_EQ(fast.rfind(library, 0), 0u) << fast;
  EXPECT_TRUE(fast.size() == library.size() || fast[library.size()] == '\n') << fast;
  EXPECT_NE(slow.find("\nStackInner\nStackMiddle\nStackOuter\n"), std::string::npos) << slow;
  for (const std::string &text : {slow, fast}) {
    EXPECT_EQ(text.find("__libc_start_main"), std::string::npos) << text;
    EXPECT_EQ(text.find("_start"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
  }
  // The process-wide walker stays: a second walk gives the same names.
  StackWalks again;
  outer([](void *user) { GetCallStackFast(static_cast<StackWalks *>(user)->fast); }, &again);
  EXPECT_EQ(StackUtf8(again.fast), fast);
}

TEST(StackWalker, ReportsModulesFramesAndTheEndlessGuard) {
  ASSERT_NE(StackLibrary(), nullptr) << dlerror();
  auto recurse = reinterpret_cast<StackRecurseCall>(dlsym(StackLibrary(), "StackRecurse"));
  ASSERT_NE(recurse, nullptr);
  RecordingWalker walker;
  walker.maxRecursion = 50;
  recurse(80, [](void *user) { EXPECT_TRUE(static_cast<RecordingWalker *>(user)->walk()); }, &walker);
  EXPECT_TRUE(walker.modulesLoaded);
  EXPECT_NE(std::find(walker.modules.begin(), walker.modules.end(), "libc.so.6"), walker.modules.end());
  // Frames without an exported name report their failed look-ups; the guard reports once.
  EXPECT_EQ(std::count(walker.errors.begin(), walker.errors.end(), "StackWalk64-Endless-Callstack!"), 1);
  EXPECT_EQ(walker.errors.back(), "StackWalk64-Endless-Callstack!");
  // StackRecurse where it calls back, where it calls itself, and 50 repeats of that; then the
  // walk ends.
  Int recursing = Int(std::count(walker.entries.begin(), walker.entries.end(), "StackRecurse"));
  EXPECT_EQ(recursing, 52);
  EXPECT_EQ(walker.last_entries, 1);
  ASSERT_FALSE(walker.lines.empty());
  EXPECT_EQ(walker.lines[0].rfind("SymInit: Symbol-SearchPath: '', symOptions: 0, UserName: '", 0), 0u);
  Bool frame_line = false;
  for (const std::string &line : walker.lines) frame_line |= line.find("(libxn_testlib_stack.so): (filename not available): StackRecurse\n") != std::string::npos;
  EXPECT_TRUE(frame_line);

  // A deeper recursion without the guard (0) is walked to its end.
  RecordingWalker unguarded;
  unguarded.maxRecursion = 0;
  recurse(80, [](void *user) { static_cast<RecordingWalker *>(user)->walk(); }, &unguarded);
  EXPECT_EQ(std::count(unguarded.errors.begin(), unguarded.errors.end(), "StackWalk64-Endless-Callstack!"), 0);
  EXPECT_EQ(Int(std::count(unguarded.entries.begin(), unguarded.entries.end(), "StackRecurse")), 81);
}

TEST(StackWalker, OtherThreadsAreNotWalked) {
  RecordingWalker walker;
  std::thread other([] {});
  EXPECT_FALSE(walker.walk(other.native_handle()));
  other.join();
  EXPECT_TRUE(walker.entries.empty());
}

// NewStackWalker hands over a walker of its own that names the calling functions.
TEST(StackWalker, NewWalkerOwnedByTheCaller) {
  std::unique_ptr<StackWalker::StackWalkerEx> walker = NewStackWalker();
  ASSERT_NE(walker, nullptr);
  Str names;
  walker->out = &names;
  EXPECT_TRUE(walker->walk());
  EXPECT_GT(walker->count, 2);
}
