#pragma once
// A real server program run for the network tests inside their network namespace (nginx, the
// mail server): a child of the test that it does not outlive, in the foreground. start waits
// until it accepts connections; stop (also the destructor, so a failing test stops it too) ends
// it and waits for it.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackAddress.h"

namespace XNTest {
class ServerProcess {
 public:
  // Runs args (the first the program's path) and waits up to 10 s until ip:port (an IPv6 ip holds
  // a ':') accepts a connection; false when it did not start, ended first, or never accepted.
  bool start(const std::vector<std::string> &args, const char *ip, int port) {
    stop();
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (pid_ < 0) return false;
    for (int i = 0; i < 1000; i++) {
      if (Accepts(ip, port)) return true;
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  ~ServerProcess() { stop(); }

  static bool Accepts(const char *ip, int port) {
    const LoopbackAddress at(ip, port);
    const int fd = socket(at.family(), SOCK_STREAM, 0);
    const bool ok = at.length && !connect(fd, at.get(), at.length);
    close(fd);
    return ok;
  }

 private:
  pid_t pid_ = -1;
};
}  // namespace XNTest
