/*
 * Cuts the faces of an assimp mesh into index triples, replacing what the output list held. Corner
 * positions only decide where a face is cut; the triples hold the mesh's own vertex indices.
 */
#include "FBXTriangles.h"

#include <assimp/mesh.h>

#include "math/VecGeometry.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"
#include "mesh/Triangulate.h"

namespace XN {
static Vec FBXCornerPosition(const aiMesh &mesh, UInt index) {
  const aiVector3D &p = mesh.mVertices[index];
  return Vec(p.x, p.y, p.z);
}

// Whether the quad's halves (p0, p1, p2) and (p0, p2, p3) face the same way.
static Bool FBXQuadSplits(const Vec &p0, const Vec &p1, const Vec &p2, const Vec &p3) {
  // The comparison is strict, so a half without area, whose cross product is zero, fails.
  return Dot(Cross(p1 - p0, p2 - p0), Cross(p2 - p0, p3 - p0)) > 0;
}

void FBXTriangles(const aiMesh &mesh, std::vector<VecI> &triangles) {
  triangles.clear();
  Memc<Vec> polygon;
  MeshBase fan;
  for (UInt f = 0; f < mesh.mNumFaces; f++) {
    const aiFace &face = mesh.mFaces[f];
    const UInt n = face.mNumIndices;
    const UInt *c = face.mIndices;
    if (n < 3) continue;
    Bool inside = true;
    // Tested before any position is read, as FBXCornerPosition indexes mVertices unchecked.
    for (UInt k = 0; k < n; k++) inside = inside && c[k] < mesh.mNumVertices;
    if (!inside) continue;
    if (n == 3) {
      triangles.push_back(VecI(Int(c[0]), Int(c[1]), Int(c[2])));
    } else if (n == 4) {
      const Vec a = FBXCornerPosition(mesh, c[0]), b = FBXCornerPosition(mesh, c[1]), d = FBXCornerPosition(mesh, c[2]), e = FBXCornerPosition(mesh, c[3]);
      const Bool first = FBXQuadSplits(a, b, d, e), second = FBXQuadSplits(b, d, e, a);
      // For corners (0,0), (4,0), (1,1), (0,4) only the cut 0-2 passes, so lengths are not
      // compared. When neither cut passes, 1-3 is used.
      if (first && (!second || Dist2(a, d) <= Dist2(b, e))) {
        triangles.push_back(VecI(Int(c[0]), Int(c[1]), Int(c[2])));
        triangles.push_back(VecI(Int(c[0]), Int(c[2]), Int(c[3])));
      } else {
        triangles.push_back(VecI(Int(c[1]), Int(c[2]), Int(c[3])));
        triangles.push_back(VecI(Int(c[1]), Int(c[3]), Int(c[0])));
      }
    } else {
      polygon.setNum(Int(n));
      for (UInt k = 0; k < n; k++) polygon[Int(k)] = FBXCornerPosition(mesh, c[k]);
      Triangulate(polygon, fan, false);
      for (Int t = 0; t < fan.triCount; t++) {
        const VecI &tri = fan.triVertices[t];
        // The fan's indices are places in polygon; c maps them back to mesh vertices.
        triangles.push_back(VecI(Int(c[tri.x]), Int(c[tri.y]), Int(c[tri.z])));
      }
    }
  }
}
}  // namespace XN
