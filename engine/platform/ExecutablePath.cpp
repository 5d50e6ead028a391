#include "platform/ExecutablePath.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "string/OsText.h"
#include "string/Utf8.h"

namespace XN {
namespace {
Str ExecutableLink(CChar8 *link) {
  Char8 path[PATH_MAX];
  ssize_t n = readlink(link, path, sizeof(path));
  if (n <= 0 || n >= ssize_t(sizeof(path))) return Str();
  path[n] = 0;
  Str text = FromUTF8(path);
  Char8 back[PATH_MAX];  // the text given back to the system must name the same file
  if (Utf16ToUtf8(text, back, Elms(back)) != n || std::memcmp(back, path, size_t(n))) return Str();
  return text;
}
}  // namespace

Str ExecutablePath() { return ExecutableLink("/proc/self/exe"); }

Str ProcessName(UInt pid) {
  Char8 link[32];
  std::snprintf(link, sizeof(link), "/proc/%u/exe", pid);
  return ExecutableLink(link);
}
}  // namespace XN
