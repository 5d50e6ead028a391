#include "file/TexturePath.h"

#include "file/DiskPath.h"
#include "platform/PathForms.h"
#include "platform/PathSplit.h"
#include "string/Concat.h"
#include "string/TextCompare.h"
#include "string/Utf8.h"

namespace XN {
// path = the disk's spelling of candidate, when such a file or folder exists.
static Bool TexturePathOnDisk(const Str &candidate, Str &path) {
  Char8 sys[DiskPathSize];
  if (!DiskPathExisting(candidate, sys)) return false;
  path = FromUTF8(sys);
  return true;
}

void ResolveTexturePath(Str &path, const Str &folder) {
  Char8 sys[DiskPathSize];
  if (!path.length() || DiskPathExisting(path, sys)) return;
  const Str beside = folder + PathBaseName(path);
  if (!IsFullPath(path)) {
    const Str relative = NormalizePath(folder + path);
    // A bare name gives the same candidate twice: a missing texture is looked for once.
    if (TexturePathOnDisk(relative, path) || !Compare(relative, beside, true)) return;
  }
  TexturePathOnDisk(beside, path);
}
}  // namespace XN
