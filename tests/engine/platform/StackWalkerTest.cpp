// The call-stack walker objects over three named functions of a test library (built once without
// and once with debug information): names innermost first without start frames, the
// endless-recursion guard, module and frame reports, source lines, and other threads' stacks.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/CallStack.h"
#include "platform/StackWalker.h"
#include "platform/ThreadFrames.h"
#include "string/Str.h"
#include "string/Utf8.h"
#include "support/StrText.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
using StackCall = void (*)(void (*)(void *), void *);
using StackRecurseCall = void (*)(int, void (*)(void *), void *);

// A library beside the test executable, opened once and kept for the run.
void *OpenBeside(const char *name) {
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  return dlopen((exe.substr(0, exe.rfind('/')) + "/" + name).c_str(), RTLD_NOW);
}
void *StackLibrary() {
  static void *library = OpenBeside(XN_TEST_LIB_STACK);
  return library;
}
// The same functions with debug information.
void *StackLinesLibrary() {
  static void *library = OpenBeside(XN_TEST_LIB_STACK_LINES);
  return library;
}

// The line of the first call back in the library's source: the one in StackInner.
UInt CallBackLine() {
  std::ifstream source(std::string(XNTest::TestSources) + "/engine/platform/testlib/TestLibStack.c");
  std::string text;
  for (UInt line = 1; std::getline(source, text); line++)
    if (text == "  callback(user);") return line;
  return 0;
}

std::string StackUtf8(const Str &text) { return XNTest::Chars(UTF8(text)); }

struct StackWalks {
  Str slow, fast;
  Bool slow_ok = false, fast_ok = false;
};

// A walker that records what it reports.
class RecordingWalker : public StackWalker::StackWalker {
 public:
  std::vector<std::string> errors, modules, entries, lines, files;
  std::vector<UInt> line_numbers;
  Int last_entries = 0;

 protected:
  void reportModule(CChar8 *image, CChar8 *module, ULong base, UInt size, UInt result, CChar8 *type, CChar8 *pdb, ULong version) override {
    modules.push_back(module);
    StackWalker::reportModule(image, module, base, size, result, type, pdb, version);
  }
  void reportEntry(::XN::StackWalker::CallstackEntryType type, ::XN::StackWalker::CallstackEntry &entry) override {
    if (type == ::XN::StackWalker::lastEntry) {
      last_entries++;
    } else {
      entries.push_back(entry.name);
      files.push_back(entry.lineFileName);
      line_numbers.push_back(entry.lineNumber);
    }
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

// Frames of a module with debug information carry its source file and line; the frame report
// then gives "file (line): name".
TEST(StackWalker, SourceLinesWhereTheModuleHasDebugInformation) {
  ASSERT_NE(StackLinesLibrary(), nullptr) << dlerror();
  auto outer = reinterpret_cast<StackCall>(dlsym(StackLinesLibrary(), "StackOuter"));
  ASSERT_NE(outer, nullptr);
  RecordingWalker walker;
  outer([](void *user) { EXPECT_TRUE(static_cast<RecordingWalker *>(user)->walk()); }, &walker);
  auto inner = std::find(walker.entries.begin(), walker.entries.end(), "StackInner");
  ASSERT_NE(inner, walker.entries.end());
  size_t at = size_t(inner - walker.entries.begin());
  std::string file = walker.files[at];
  EXPECT_TRUE(file.ends_with("/tests/engine/platform/testlib/TestLibStack.c")) << file;
  EXPECT_EQ(file.find("/../"), std::string::npos) << file;
  EXPECT_EQ(walker.line_numbers[at], CallBackLine());
  EXPECT_EQ(walker.entries[at + 1], "StackMiddle");
  EXPECT_EQ(walker.files[at + 1], file);
  EXPECT_EQ(walker.line_numbers[at + 1], CallBackLine() + 4);
  std::string report = file + " (" + std::to_string(CallBackLine()) + "): StackInner\n";
  EXPECT_NE(std::find(walker.lines.begin(), walker.lines.end(), report), walker.lines.end());
  // Libraries without line information report the failed look-up.
  EXPECT_NE(std::find(walker.errors.begin(), walker.errors.end(), "SymGetLineFromAddr64"), walker.errors.end());
}

namespace {
// A thread that calls through the library with debug information and waits in the callback
// until it is released.
class WaitingThread {
 public:
  explicit WaitingThread(Bool block_walks = false) : block_walks_(block_walks) {
    thread_ = std::thread([this] {
      if (block_walks_) {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, OtherThreadSignal());
        pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
      }
      auto outer = reinterpret_cast<StackCall>(dlsym(StackLinesLibrary(), "StackOuter"));
      outer(
          [](void *user) {
            WaitingThread &self = *static_cast<WaitingThread *>(user);
            self.waiting_ = true;
            while (!self.released_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          },
          this);
    });
    while (!waiting_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~WaitingThread() {
    released_ = true;
    thread_.join();
  }
  pthread_t handle() { return thread_.native_handle(); }

 private:
  Bool block_walks_;
  std::atomic<Bool> waiting_{false}, released_{false};
  std::thread thread_;
};
}  // namespace

// Another thread is walked in that thread: its frames from where it waits out to its start, with
// source lines, and nothing of the walking thread.
TEST(StackWalker, AnotherThreadsStack) {
  ASSERT_NE(StackLinesLibrary(), nullptr) << dlerror();
  WaitingThread other;
  for (Int walk = 0; walk < 2; walk++) {
    RecordingWalker walker;
    ASSERT_TRUE(walker.walk(other.handle()));
    auto inner = std::find(walker.entries.begin(), walker.entries.end(), "StackInner");
    ASSERT_NE(inner, walker.entries.end());
    size_t at = size_t(inner - walker.entries.begin());
    ASSERT_LT(at + 2, walker.entries.size());
    EXPECT_EQ(walker.entries[at + 1], "StackMiddle");
    EXPECT_EQ(walker.entries[at + 2], "StackOuter");
    EXPECT_EQ(walker.line_numbers[at], CallBackLine());
    EXPECT_TRUE(walker.files[at].ends_with("TestLibStack.c")) << walker.files[at];
    EXPECT_EQ(walker.last_entries, 1);
    // The walking thread's own frames (this test) are not among them.
    for (const std::string &name : walker.entries) EXPECT_EQ(name.find("AnotherThreadsStack"), std::string::npos) << name;
  }
}

// A thread that blocks the signal does not answer: the walk fails and reports nothing, and the
// next walk of another thread works.
TEST(StackWalker, ThreadBlockingTheSignalIsNotWalked) {
  ASSERT_NE(StackLinesLibrary(), nullptr) << dlerror();
  {
    WaitingThread blocking(true);
    RecordingWalker walker;
    EXPECT_FALSE(walker.walk(blocking.handle()));
    EXPECT_TRUE(walker.entries.empty());
    EXPECT_EQ(walker.last_entries, 0);
  }
  WaitingThread answering;
  RecordingWalker walker;
  EXPECT_TRUE(walker.walk(answering.handle()));
  EXPECT_NE(std::find(walker.entries.begin(), walker.entries.end(), "StackOuter"), walker.entries.end());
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
