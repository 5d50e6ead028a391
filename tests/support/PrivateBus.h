#pragma once
// D-Bus for tests: a private message bus (dbus-daemon with the session bus's configuration)
// started by the test and ended with it, and dbus-monitor watching it. Tests point
// DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS at address(), and skip only when the
// programs are not installed (Installed).
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/ConsoleProcess.h"
#include "support/StrText.h"

namespace XNTest {
// The program is on PATH.
inline bool Installed(const char *program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A program whose output the test reads as it comes.
class WatchedProgram {
 public:
  bool run(const char16_t *program, const std::u16string &params) { return process_.run(program, params.c_str()); }
  // Everything the program wrote so far (ASCII; other characters as '?').
  const std::string &text() {
    text_ += Narrow(process_.get());
    return text_;
  }
  // Reads until the output holds part, at most ten seconds.
  bool waitFor(const std::string &part) {
    for (int i = 0; i < 1000; i++) {
      if (text().find(part) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }

 private:
  XN::ConsoleProcess process_;
  std::string text_;
};

class PrivateBus {
 public:
  // Starts the daemon and reads its address; false when it did not start or gave none.
  bool start() {
    if (!daemon_.run(u"dbus-daemon", u"--session --nofork --print-address") || !daemon_.waitFor("\n")) return false;
    const std::string &text = daemon_.text();
    size_t begin = text.find("unix:");
    if (begin == std::string::npos) return false;
    address_ = text.substr(begin, text.find('\n', begin) - begin);
    return true;
  }
  const std::string &address() const { return address_; }
  std::u16string wideAddress() const { return std::u16string(address_.begin(), address_.end()); }

 private:
  WatchedProgram daemon_;
  std::string address_;
};
}  // namespace XNTest
