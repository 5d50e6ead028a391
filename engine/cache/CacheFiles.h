#pragma once
// The file services the caches use: whether a file exists, whether a name is a full path, and
// the file-name text of identifiers, by which caches name elements. A test can put a fake in
// front of the defaults: a file exists when it can be opened for reading (File::read: the
// archives, the disk, and DataPath for relative names); full paths as IsFullPath; identifiers
// by their 24-character file-name text (UID::fileName, FileNameID).
#include "base/Types.h"
#include "platform/UID.h"

namespace XN {
class Str;

struct CacheFileCalls {
  virtual ~CacheFileCalls() = default;
  virtual Bool exists(const Str &name);
  virtual Bool fullPath(CChar *name);
  // The 24-character file-name text of a non-zero identifier; empty when there is none.
  virtual Str idName(const UID &id);
  // The identifier whose file-name text is the base name of path, else the zero UID.
  virtual UID nameID(const Str &path);
};

// The table in use: the defaults unless a replacement was set.
CacheFileCalls &CacheFileCallsUsed();
// Puts calls in front of the defaults (null: the defaults again). Swap tables only while no
// other thread uses a cache.
void CacheFileCallsSet(CacheFileCalls *calls);
}  // namespace XN
