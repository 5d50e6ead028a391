#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "application/SysWindow.h"
#include "base/Fcntl.h"
#include "base/Variant.h"
#include "engine/file/FileTestSupport.h"

extern char **environ;

namespace {
using Lines = std::vector<std::string>;

// The program of that file name beside the test executable.
std::string SpinePath(const char *name) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return self.substr(0, self.rfind('/') + 1) + name;
}

// The spine program of the running variant (tests/programs), started with a command line and
// environment additions; its standard output is read line by line.
class Spine {
 public:
  // program: the executable's path; empty: the spine program of the running variant.
  Spine(const std::vector<std::string> &args, const std::vector<std::string> &env = {}, bool hold_input = false,
        const std::string &program = "") {
    int out[2], err[2], in[2];
    // Closed on exec: another program started later must not hold this one's pipes open.
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::string path = program.empty() ? SpinePath(XN::EditorBuild() ? XN_SPINE_EDITOR : XN_SPINE_TUTORIAL) : program;
    std::vector<char *> argv{path.data()};
    std::vector<std::string> arg_copy = args;
    for (std::string &a : arg_copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_copy = env;
    std::vector<char *> envp;
    for (std::string &e : env_copy) envp.push_back(e.data());
    for (char **e = environ; *e; e++) envp.push_back(*e);
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    in_ = in[1];
    if (!hold_input) closeInput();
  }
  ~Spine() {
    closeInput();
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  pid_t pid() const { return pid_; }
  void closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  // Reads lines until one equals line (true), or the output ends (false).
  bool readUntil(const std::string &line) {
    for (std::string next; readLine(next);)
      if (next == line) return true;
    return false;
  }
  // Reads the rest, waits for the end; the exit status (-1 when not a normal exit).
  int finish() {
    for (std::string line; readLine(line);) {}
    char buffer[4096];
    for (ssize_t n; (n = read(err_, buffer, sizeof(buffer))) > 0;) errors.append(buffer, size_t(n));
    int status = 0;
    EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Lines lines;         // every line read so far
  std::string errors;  // standard error, after finish

 private:
  bool readLine(std::string &line) {
    line.clear();
    for (char c; read(out_, &c, 1) == 1;) {
      if (c == '\n') {
        lines.push_back(line);
        return true;
      }
      line += c;
    }
    return false;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1, in_ = -1;
};

// The lines that are in the set, in their order.
Lines Only(const Lines &lines, const Lines &set) {
  Lines out;
  for (const std::string &l : lines)
    if (std::find(set.begin(), set.end(), l) != set.end()) out.push_back(l);
  return out;
}
// The lines of the program's own callbacks.
Lines ProgramLines(const Lines &lines) {
  Lines out;
  for (const std::string &l : lines)
    if (l.rfind("program ", 0) == 0) out.push_back(l.substr(8));
  return out;
}
// Waits (at most about ten seconds) until the process holds a process descriptor: it waits for
// another process to end.
bool WaitsOnAProcess(pid_t pid) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (int tries = 0; tries < 10000; tries++) {
    std::error_code error;
    for (const auto &fd : std::filesystem::directory_iterator(fds, error))
      if (std::filesystem::read_symlink(fd.path(), error).string() == "anon_inode:[pidfd]") return true;
    usleep(1000);
  }
  return false;
}
bool Has(const Lines &lines, const std::string &line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
}  // namespace

TEST(SpineProgramVariants, LifeInOrder) {
  Spine run({"frames=3"});
  EXPECT_EQ(run.finish(), 0) << run.errors;
  EXPECT_EQ(ProgramLines(run.lines), (Lines{"InitPre", "archive first archive", "archive second archive", "Init", "update 1",
                                       "draw 1", "update 2", "draw 2", "update 3", "Shut"}));
  Lines start{"socket init", "archive add", "archive rebuild", "sound callbacks", "sqlite register",
              "program InitPre", "sound init", "display create", "program Init"};
  Lines expected_start{"socket init", "archive add", "archive add", "archive rebuild", "sound callbacks"};
  if (!XN::EditorBuild()) expected_start.push_back("sqlite register");  // the editor has no SQL client
  for (const char *s : {"program InitPre", "sound init", "display create", "program Init"}) expected_start.push_back(s);
  EXPECT_EQ(Only(run.lines, start), expected_start);
  Lines end{"program Shut", "world del", "physics del", "display del", "sound shut", "archive del", "socket shut"};
  EXPECT_EQ(Only(run.lines, end), end);
}

TEST(SpineProgramVariants, LogFlagWritesTheStepNames) {
  Spine run({"frames=2"}, {"XN_SPINE_LOG=1"});
  EXPECT_EQ(run.finish(), 0) << run.errors;
  Lines steps{"TimeClass.create", "InitPre", "program InitPre", "Init", "program Init", "program update 1",
              "ShutState", "Shut", "program Shut"};
  EXPECT_EQ(Only(run.lines, steps), steps);
}

// Start-up ends early; delete still runs and the status is 0.
TEST(SpineProgramVariants, StartUpEnds) {
  struct Case {
    const char *arg;
    Lines program;
    bool display;
  } cases[] = {
      {"nothing", {"InitPre", "archive first archive", "archive second archive", "Shut"}, false},
      {"display=fail", {"InitPre", "archive first archive", "archive second archive", "Shut"}, true},
      {"init=fail", {"InitPre", "archive first archive", "archive second archive", "Init", "Shut"}, true},
  };
  for (const Case &c : cases) {
    Spine run({c.arg});
    EXPECT_EQ(run.finish(), 0) << c.arg << run.errors;
    EXPECT_EQ(ProgramLines(run.lines), c.program) << c.arg;
    EXPECT_EQ(Has(run.lines, "display create"), c.display) << c.arg;
    EXPECT_TRUE(Has(run.lines, "world del")) << c.arg;
  }
}

TEST(SpineProgramVariants, ArchiveThatDoesNotLoadStops) {
  Spine run({}, {"XN_SPINE_REFUSE_ARCHIVES=1"});
  EXPECT_EQ(run.finish(), 255);
  EXPECT_EQ(run.errors, "Can't load pak from memory\n");
  EXPECT_FALSE(Has(run.lines, "program InitPre"));
}

// A second instance with the single-instance flag ends its start-up; with the wait flag it
// starts once the first has ended.
TEST(SpineProgramVariants, SecondInstance) {
  Spine first({"hold"}, {}, true);
  ASSERT_TRUE(first.readUntil("program update 1"));
  {
    Spine one({"one"});
    EXPECT_EQ(one.finish(), 0) << one.errors;
    EXPECT_EQ(ProgramLines(one.lines), (Lines{"InitPre", "archive first archive", "archive second archive", "Shut"}));
  }
  Spine waiting({"wait", "other=" + std::to_string(first.pid())});
  // The first must still run while the second looks for it.
  ASSERT_TRUE(WaitsOnAProcess(waiting.pid()));
  first.closeInput();
  EXPECT_EQ(first.finish(), 0);
  EXPECT_EQ(waiting.finish(), 0) << waiting.errors;
  EXPECT_TRUE(Has(waiting.lines, "program other ended"));
  EXPECT_FALSE(Has(waiting.lines, "program other running"));
}

// Data blocks reach another instance's receive-data callback unchanged; a second instance with
// the single-instance flag raises the first and ends. The program runs from a copy of its own,
// so instances of other tests running at the same time are not its instances.
TEST(SpineProgramVariants, BlocksAndRaiseBetweenInstances) {
  XNTest::TempFolder folder;  // removed also when an assertion ends the test early
  ASSERT_FALSE(folder.path.empty());
  std::filesystem::path copy = folder / "spine";
  std::filesystem::copy_file(SpinePath(XN::EditorBuild() ? XN_SPINE_EDITOR : XN_SPINE_TUTORIAL), copy);
  Spine first({"serve"}, {}, true, copy.string());
  ASSERT_TRUE(first.readUntil("program Init"));
  XN::SysWindow window = XN::ProcessWindow(XN::UInt(first.pid()));
  ASSERT_TRUE(window);
  EXPECT_EQ(XN::WindowProcess(window), XN::UInt(first.pid()));
  std::vector<unsigned char> block(1 << 20);
  for (size_t i = 0; i < block.size(); i++) block[i] = (unsigned char)(i * 7919 >> 5);
  for (int size : {0, 1, 1 << 20}) {
    EXPECT_TRUE(XN::WindowSendData(block.data(), size, window)) << size;
    std::string line = "program data " + std::to_string(size) + " " + std::to_string(crc32(0, block.data(), uInt(size)));
    EXPECT_TRUE(first.readUntil(line)) << line;
  }
  EXPECT_FALSE(XN::WindowSendData(block.data(), -1, window));
  {
    Spine one({"one"}, {}, false, copy.string());
    EXPECT_EQ(one.finish(), 0) << one.errors;
    EXPECT_EQ(ProgramLines(one.lines), (Lines{"InitPre", "archive first archive", "archive second archive", "Shut"}));
  }
  EXPECT_TRUE(first.readUntil("program raise"));
  first.closeInput();
  EXPECT_EQ(first.finish(), 0) << first.errors;
  EXPECT_FALSE(XN::ProcessWindow(XN::UInt(first.pid())));  // its socket went with its window
}
