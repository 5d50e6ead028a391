// The fake world editor as a program (tests/programs/FakeWorldEditorProgram.cpp): started with
// an element list and a transcript folder, it serves the link client and writes what it
// received, the images as engine image files. It listens on the world editor's ports: ctest runs
// this under the lock editor_link_ports.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EditorInterface.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "memory/Memc.h"
#include "string/TextCompare.h"

using namespace XN;

namespace {
// The program started with args; its standard output's first line in first_line.
struct FakeEditorProcess {
  // -1 stands for no running child: stop() then returns at once without sending a signal.
  pid_t pid = -1;
  std::string firstLine;

  // Starts the program from this test's own folder with its standard output on a pipe, then blocks
  // until it has printed a line or closed the pipe. The test can therefore check firstLine and
  // connect without polling. When the start fails, firstLine stays empty.
  explicit FakeEditorProcess(std::vector<std::string> args) {
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    args.insert(args.begin(), exe.substr(0, exe.rfind('/') + 1) + XN_FAKE_WORLD_EDITOR);
    // posix_spawn takes mutable pointers ended by a null one. These point into the strings of
    // args, which must stay unchanged until the call.
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out)) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ)) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end open, a program that ended without printing would never
    // give end of file, and fgets would wait forever.
    close(out[1]);
    FILE *f = fdopen(out[0], "r");
    char line[256] = {};
    if (pid > 0 && std::fgets(line, sizeof line, f)) firstLine = line;
    std::fclose(f);
  }
  // Ends it with SIGTERM; its exit status.
  int stop() {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Forgets the reaped child, so the stop() in the destructor cannot signal another process that
    // has taken the same id.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~FakeEditorProcess() { stop(); }
};
}  // namespace

TEST(EditorFakeWorldEditorProgram, ServesTheClientAndWritesItsTranscript) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("xn-fake-editor-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the list is written out before
  // the program starts.
  std::ofstream(folder / "elements.txt") << "# type removed flag id parent name text\n"
                                         << "1\t0\t1\t0000000000000000000000000000000A\t0\tRoot\tr\n"
                                         << "10\t0\t1\t0000000000000000000000000000000B\t0000000000000000000000000000000A\tGrass\tg\n";
  FakeEditorProcess program({"--port", "65535", "--elements", (folder / "elements.txt").string(), "--transcript", folder.string(),
                   "--data-path", "/data/"});
  ASSERT_EQ(program.firstLine, "listening on [::1]:65535\n");

  EditorInterface link;
  Str message;
  ASSERT_TRUE(link.connect(message, 5000));
  Memc<EditorElement> elms;
  ASSERT_TRUE(link.getElements(elms));
  ASSERT_EQ(elms.elms(), 2);
  EXPECT_EQ(Compare(elms[1].fullName, "Root\\Grass", true), 0);
  Image heights(3, 2, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  // The rows are 0, 1, 2 and 10, 11, 12: no two pixels are equal, so swapped axes or rows would
  // show.
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) heights.setPixelF(x, y, Flt(x + 10 * y));
  UID world{}, material{};
  world.i[0] = 1;
  material.i[0] = 2;
  EXPECT_TRUE(link.setAreaData(world, VecI2(4, 5), heights, material));
  link.connection.del();
  // 0 needs a normal exit, as a program killed by the signal itself would give -1. stop() also
  // waits, so the transcript is read after its writer has ended.
  EXPECT_EQ(program.stop(), 0);

  std::ifstream transcript(folder / "transcript.txt");
  std::stringstream text;
  text << transcript.rdbuf();
  EXPECT_NE(text.str().find("handshake 2200"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("command 5"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("command 27"), std::string::npos) << text.str();
  Image saved;
  ASSERT_TRUE(saved.load(Str((folder / "1-27-heights.gfx").string().c_str())));
  ASSERT_EQ(saved.size().x, 3);
  ASSERT_EQ(saved.size().y, 2);
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) EXPECT_EQ(saved.pixelF(x, y), Flt(x + 10 * y));
  std::filesystem::remove_all(folder);
}
