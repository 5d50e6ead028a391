#pragma once
// Vertex-cache face ordering: triangles reordered so that consecutive ones reuse recently
// transformed vertices. The order grows strip-like across neighbouring triangles while a
// first-in-first-out cache of cache_size entries is simulated; when following the current strip
// would cost more misses than cache_size - restart, the walk goes back to a remembered branch.
// Triangles move only inside their run of equal attribute, so the runs keep their ranges.
#include "base/Types.h"

namespace XN {
// indices: three per triangle; adjacency: three per triangle, the triangle across side k
// (corner k to k + 1), -1 for none; attributes: one per triangle or null. remap (faces entries)
// gets remap[new position] = old triangle. False, remap not to be used, when faces is 0, an
// array is missing, cache_size is 0, an adjacency entry is at or beyond faces, or some triangle
// holds an index of -1 (it could not be placed, so no complete order exists).
Bool CacheOrderFaces(const UInt *indices, UInt faces, const UInt *adjacency, const UInt *attributes, UInt *remap, UInt cache_size, UInt restart);

// The misses of a first-in-first-out vertex cache of cache_size entries per triangle, over the
// triangles in their order (0 for none): the measure the ordering lowers.
Flt FifoMissRatio(const UInt *indices, UInt faces, UInt cache_size);
}  // namespace XN
