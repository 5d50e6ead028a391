#pragma once
// Full paths of relative names: under the current directory or under the data folder
// (DataPath.h). The current directory is process-wide and read at each call.
#include "string/Str.h"

namespace XN {
enum FULL_PATH_MODE : Byte {
  FULL_PATH_CURRENT,  // under the current directory
  FULL_PATH_DATA,     // under DataPath (the path alone while DataPath is empty)
};

// The path made full: unchanged when it is already full (IsFullPath), when mode is not a
// FULL_PATH_MODE, or when it is empty and keep_empty is set. Otherwise the current directory
// with a '\' and the path (mode 0), or DataPath followed by the path (mode 1; DataPath itself
// for an empty path).
Str MakeFullPath(const Str &path, Int mode = FULL_PATH_CURRENT, Bool keep_empty = false);

// The current directory in the engine's form; empty when the system does not give it.
Str GetCurDir();
// Changes the current directory; false when the system refuses.
Bool SetCurDir(const Str &path);

// The start-up step of the file system: the current directory becomes the folder of the
// executable, so relative names reach the program's own files wherever it was started from.
// False when the system refuses (the current directory is then unchanged).
Bool FileSystemInit();
}  // namespace XN
