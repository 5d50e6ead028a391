#pragma once
// MeshEdges: the angles between a cooked triangle mesh's neighbouring triangles (Bullet's
// internal-edge data, which btAdjustInternalEdgeContacts reads: MeshContacts.h), the same bits
// as btGenerateInternalEdgeInfo writes. Bullet searches the mesh's tree once per triangle for the
// triangles whose boxes meet its own and compares their corners by distance; here equal corners
// are joined through a hash of their positions and the triangles sharing an edge through a hash
// of the edge's two corners, in one pass over the triangles, each shared edge then worked out
// from both sides with Bullet's own arithmetic. An edge of more than two triangles takes its
// neighbours in the order Bullet's search meets them (their leaves' order in the tree), so the
// last one's angle stands as in Bullet's. Corners nearer each other than Bullet's joining
// distance without being equal (Bullet joins those too, one corner possibly with two) and
// coordinates beyond 1e9 leave the work to Bullet's own generation.
#include "physics/CookedStream.h"

class btBvhTriangleMeshShape;
struct btTriangleInfoMap;

namespace XN::Backend {
// Fills edges (new, empty) with the data of the shape's triangles, which data holds (the shape
// reads its arrays: part 0, unscaled), and gives it to the shape.
void BuildMeshEdges(const CookedData &data, btBvhTriangleMeshShape &shape, btTriangleInfoMap &edges);
}  // namespace XN::Backend
