#pragma once
// Debian's nginx as a real HTTP server for the download tests, inside the tests' network
// namespace: a configuration written here into a prefix folder of the build's test output
// (files under html/, logs under logs/), run in the foreground ("daemon off", one process) as a
// child of the test (ServerProcess.h). start waits until it accepts connections; stop (also the
// destructor) ends it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ServerProcess.h"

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
    return process_.start({PROGRAM, "-p", prefix, "-c", prefix + "/nginx.conf"}, ip, 80);
  }
  void stop() { process_.stop(); }

  // The error log so far, for a failure's message.
  std::string errorLog() const {
    std::ifstream log(prefix_ + "/logs/error.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
  }
  std::string html() const { return prefix_ + "/html"; }

 private:
  std::string prefix_;
  ServerProcess process_;
};
}  // namespace XNTest
