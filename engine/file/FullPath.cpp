/*
 * Turns relative names into full ones by putting the data folder or the current directory in
 * front, and reads or sets that directory through getcwd and chdir, converting between UTF-8 and
 * the engine's strings.
 */
#include "file/FullPath.h"

#include <unistd.h>

#include "platform/DataPath.h"
#include "platform/ExecutablePath.h"
#include "platform/PathSplit.h"
#include "string/Concat.h"
#include "string/PathFolders.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
Str GetCurDir() {
  char buffer[4096];
  return getcwd(buffer, sizeof(buffer)) ? FromUTF8(buffer) : Str();
}

// An empty path is refused here, before chdir is called.
Bool SetCurDir(const Str &path) { return path.length() && !chdir(UnixPathUTF8(path)); }

Bool FileSystemInit() { return SetCurDir(PathParent(ExecutablePath())); }

Str MakeFullPath(const Str &path, Int mode, Bool keep_empty) {
  if ((mode != FULL_PATH_CURRENT && mode != FULL_PATH_DATA) || (keep_empty && !path.length()) || IsFullPath(path))
    return path;
  if (mode == FULL_PATH_DATA) return DataPath() + path;
  return Str(GetCurDir()).tailSlash(true) + path;
}
}  // namespace XN
