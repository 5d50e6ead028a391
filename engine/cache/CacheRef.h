#pragma once
// References to cache elements inside files, in the compact form (File::putIDCompact): the
// identifier the element's file name encodes; an element whose name encodes none is written as
// byte 255 and its name relative to path, so it is not lost; null, or a pointer that is not an
// element, as byte 0. Read back with File::getNameOrIDCompact and the cache's require. Returns
// the file's ok flag.
#include "base/Types.h"

namespace XN {
class File;
class _Cache;

Bool PutCacheRef(File &f, const _Cache &cache, CPtr element, CChar *path);
}  // namespace XN
