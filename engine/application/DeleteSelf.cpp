#include <limits.h>
#include <unistd.h>

#include "application/Application.h"
#include "string/OsText.h"

namespace XN {
// The file is removed directly: the path is never put into a script or a shell command, where
// characters of the name could change what is deleted.
void Application::deleteSelf() {
  if (!delete_self || !exe_path.length()) return;
  Char8 path[PATH_MAX];
  Int used;
  Utf16ToUtf8(exe_path, path, Elms(path), &used);
  if (used == exe_path.length()) unlink(path);  // a path too long for the system is no path
}
}  // namespace XN
