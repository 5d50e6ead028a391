/*
 * Renames the executable's file; exe_path, which testInstance compares, follows only on success.
 */
#include "application/Application.h"
#include "file/FileChange.h"

namespace XN {
Bool Application::renameSelf(const Str &dest) {
  if (!exe_path.length() || !FileRename(exe_path, dest)) return false;
  exe_path = dest;
  return true;
}
}  // namespace XN
