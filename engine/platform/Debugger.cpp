#include "platform/Debugger.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/OsText.h"

namespace XN {
Bool DebuggerAttached() {
  int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char status[4096];
  ssize_t n = read(fd, status, sizeof(status) - 1);
  close(fd);
  if (n <= 0) return false;
  status[n] = 0;
  CChar8 *line = std::strstr(status, "\nTracerPid:");
  if (!line) return false;
  for (line += 11; *line == ' ' || *line == '\t'; line++) {
  }
  return *line >= '1' && *line <= '9';  // a pid is written without leading zeros
}

void DebugOutput(CChar *text) {
  if (!text) return;
  CChar8 *asked = std::getenv("XN_DEBUG_OUTPUT");
  if ((asked && !std::strcmp(asked, "1")) || DebuggerAttached()) WriteToFd(STDERR_FILENO, text);
}

void DebugBreak() {
  if (DebuggerAttached()) raise(SIGTRAP);
}
}  // namespace XN
