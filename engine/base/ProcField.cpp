/*
 * Finds one numeric field in a proc text file with a single read into a stack buffer, line by
 * line.
 */
#include "base/ProcField.h"

#include "base/Fcntl.h"
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace XN {
Bool ProcField(CChar8 *path, CChar8 *key, ULong &value) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[8192];
  ssize_t n = read(fd, buf, sizeof(buf) - 1);
  close(fd);
  if (n <= 0) return false;
  buf[n] = 0;
  size_t key_len = strlen(key);
  for (char *line = buf; line && *line;) {
    // The colon test demands the whole key: "Mem" does not match the line "MemTotal:".
    if (!strncmp(line, key, key_len) && line[key_len] == ':') {
      value = strtoull(line + key_len + 1, nullptr, 10);
      return true;
    }
    line = strchr(line, '\n');
    if (line) line++;
  }
  return false;
}
}  // namespace XN
