/*
 * Gives the caches one replaceable table of file services, reached through CacheFileCallsUsed,
 * which returns the replacement last set or the built-in defaults.
 */
#include "cache/CacheFiles.h"

#include "file/File.h"
#include "platform/PathSplit.h"
#include "string/Str.h"

namespace XN {
Bool CacheFileCalls::exists(const Str &name) {
  File f;
  return f.read(name);
}

Bool CacheFileCalls::fullPath(CChar *name) { return IsFullPath(name); }

Str CacheFileCalls::idName(const UID &id) {
  if (!id.valid()) return Str();
  Char text[UID::FileNameLength + 1];
  return Str(id.fileName(text));
}

UID CacheFileCalls::nameID(const Str &path) { return FileNameID(path); }

static CacheFileCalls DefaultCalls;
static CacheFileCalls *Used = nullptr;

CacheFileCalls &CacheFileCallsUsed() { return Used ? *Used : DefaultCalls; }

// The table is not owned: it must outlive its use here.
void CacheFileCallsSet(CacheFileCalls *calls) { Used = calls; }
}  // namespace XN
