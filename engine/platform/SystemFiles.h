#pragma once
// Small whole-file operations on system paths (UTF-8, '/'), for the platform layer's own files
// (the settings store, desktop entries): reading a file up to a size limit, replacing a file
// through a temporary sibling, and making a chain of folders. No engine path rules apply (no
// case-insensitive look-up, no data folder): the caller builds exact paths. Any thread; two
// writers of one path must not run at once.
#include "base/Types.h"

namespace XN {
template <typename T> class Memc;

enum SYSTEM_READ : Byte {
  SYSTEM_READ_OK,
  SYSTEM_READ_MISSING,  // no such file
  SYSTEM_READ_FAILED,   // it exists but cannot be read, is no regular file, or is over the limit
};
// Reads the whole file into out (emptied first; left empty on any failure).
SYSTEM_READ ReadSystemFile(CChar8 *path, Memc<Byte> &out, Long limit);

// Writes size bytes to path + ".new", flushes them to the disk and renames that over path, so
// the previous file stays whole until the new one is complete. The file gets the mode bits
// (before the umask). On failure the temporary is deleted and path is untouched.
Bool ReplaceSystemFile(CChar8 *path, CPtr data, Long size, UInt mode);

// Makes the folder and every missing folder above it with the mode bits (before the umask);
// true when the folder exists afterwards.
Bool MakeSystemFolders(CChar8 *path, UInt mode);
}  // namespace XN
