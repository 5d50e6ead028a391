#include "cache/CacheRef.h"

#include "cache/Cache.h"
#include "file/File.h"

namespace XN {
Bool PutCacheRef(File &f, const _Cache &cache, CPtr element, CChar *path) {
  UID id = cache.id(element);
  if (id.valid())
    f.putIDCompact(id);
  else
    f.putNameOrIDCompact(cache.name(element, path));  // null (not an element) writes 0
  return f.ok();
}
}  // namespace XN
