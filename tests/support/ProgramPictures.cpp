/*
 * Launches a child process with posix_spawn and collects its exit status and output. Standard
 * output and error go straight to files in the out folder, which must already exist because only
 * the files are created. The pid from the launch is then polled with waitpid, so a failed launch's
 * -1 passes through as -1.
 */
#include "support/ProgramPictures.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "base/Fcntl.h"

extern char **environ;

namespace XNTest {
std::string ProgramBeside(const char *name) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return self.substr(0, self.rfind('/') + 1) + name;
}

int StartProgram(const std::string &path, std::vector<std::string> args, const std::vector<std::string> &env, const std::string &out) {
  std::vector<std::string> vars = env;
  std::vector<char *> argv, envp;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string &e : vars) envp.push_back(e.data());
  // The inherited entries follow the caller's, so getenv, which takes the first match, finds the
  // caller's value when a name occurs twice.
  for (char **e = environ; *e; e++) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (out + "/program.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (out + "/program.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? int(pid) : -1;
}

int WaitProgram(int pid, int seconds) {
  if (pid <= 0) return -1;
  int status = 0;
  // Polls every 0.1 s: 300 seconds make 3000 tries.
  for (int i = 0; i < seconds * 10; i++) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(100000);
  }
  kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait ends soon and reaps the child, leaving no
  // zombie.
  waitpid(pid, &status, 0);
  return -1;
}

int RunProgram(const std::string &path, std::vector<std::string> args, const std::vector<std::string> &env, const std::string &out) {
  return WaitProgram(StartProgram(path, std::move(args), env, out));
}

std::string FileText(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace XNTest
