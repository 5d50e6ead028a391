#pragma once
// Debian's nginx as a real HTTP server for the download tests, inside the tests' network
// namespace: a configuration written here into a prefix folder of the build's test output
// (files under html/, logs under logs/), run in the foreground ("daemon off", one process) as a
// child of the test, which it does not outlive. start waits until it accepts connections; stop
// (also the destructor, so a failing test stops it too) ends it and waits for it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace XNTest {
class NginxServer {
 public:
  static constexpr const char *PROGRAM = "/usr/sbin/nginx";

  static bool installed() { return access(PROGRAM, X_OK) == 0; }

  // prefix: an emptied folder for the configuration, html/ and logs/; ip: the address it listens
  // on, port 80; locations: nginx "location" blocks added to the server. False when it did not
  // start or did not accept within 10 s (error() tells why).
  bool start(const std::string &prefix, const char *ip, const std::string &locations) {
    prefix_ = prefix;
    std::filesystem::create_directories(prefix + "/logs");
    std::filesystem::create_directories(prefix + "/html");
    std::ofstream conf(prefix + "/nginx.conf");
    conf << "daemon off;\nmaster_process off;\nworker_processes 1;\nerror_log " << prefix << "/logs/error.log info;\npid " << prefix
         << "/nginx.pid;\nevents { worker_connections 256; }\nhttp {\n  access_log " << prefix << "/logs/access.log;\n";
    for (const char *temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
      conf << "  " << temp << "_temp_path " << prefix << "/tmp_" << temp << ";\n";
    conf << "  default_type application/octet-stream;\n  absolute_redirect off;\n  server {\n    listen " << ip
         << ":80;\n    root " << prefix << "/html;\n" << locations << "  }\n}\n";
    conf.close();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      execl(PROGRAM, PROGRAM, "-p", prefix.c_str(), "-c", (prefix + "/nginx.conf").c_str(), static_cast<char *>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return false;
    for (int i = 0; i < 1000; i++) {
      if (accepts(ip)) return true;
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
  ~NginxServer() { stop(); }

  // The error log so far, for a failure's message.
  std::string errorLog() const {
    std::ifstream log(prefix_ + "/logs/error.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
  }
  std::string html() const { return prefix_ + "/html"; }

 private:
  static bool accepts(const char *ip) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(80);
    inet_pton(AF_INET, ip, &at.sin_addr);
    const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0;
    close(fd);
    return ok;
  }

  std::string prefix_;
  pid_t pid_ = -1;
};
}  // namespace XNTest
