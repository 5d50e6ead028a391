// Debug drawing of CPU geometry as lines and flat shapes through the immediate layer: the 2-D
// outline of faces, edges (with their flag bands) and vertices, 2-D normals, and 3-D normals,
// tangents and binormals. A colour with alpha 0 leaves its layer out.
#include "graphics/VtxInd.h"
#include "math/VecGeometry.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshLod.h"

namespace XN {
namespace {
// Draws a mesh record's CPU arrays as debug shapes, straight from positions, index arrays and
// stored normals. The record's draw methods return at once without positions, then take each layer
// in turn: set a colour, send the shapes, and close with VtxInd::end. Stored indices go through
// DebugVertex, so an element naming a vertex outside the record is left out whole. The 2-D forms
// keep x and y and drop z. The MeshLod forms pass the same arguments to the base record of each
// part.
Vec2 Xy(const Vec &v) { return Vec2(v.x, v.y); }

// Vertex i's position, or null for an index outside the vertices.
const Vec *DebugVertex(const MeshBase &b, Int i) { return UInt(i) < UInt(b.vertexCount) ? &b.position[i] : nullptr; }

// The middle of edge e, false when an end lies outside the vertices.
Bool EdgeMiddle(const MeshBase &b, Int e, Vec &middle) {
  // The caller must have checked edgeVertices and keep e below edgeCount; only the two stored ends
  // are tested here. On false, middle is left unwritten.
  const Vec *p0 = DebugVertex(b, b.edgeVertices[e].x), *p1 = DebugVertex(b, b.edgeVertices[e].y);
  if (!p0 || !p1) return false;
  middle = (*p0 + *p1) * 0.5f;
  return true;
}

// The band along edge p0 -> p1 on the side the flag asks for, fading outwards.
void EdgeBand(const Vec2 &p0, const Vec2 &p1, Byte flag, const Color &edge, Flt width) {
  // Bit 4 makes the band white and twice as wide, bit 2 puts it on the +side of the edge and bit 1
  // on the -side, so 3 gives both. Flag 6 with width 0.01 draws a 0.02 band on the +side, its
  // alpha going from 255 to 64. Flag 1 with an edge alpha of 200 draws a 0.01 band on the other
  // side, going from 200 to 50.
  Bool wide = (flag & 4) != 0;
  Vec2 side = PerpN(p1 - p0) * (wide ? width * 2 : width);
  Color inner = wide ? Color(255, 255, 255, 255) : edge, outer = wide ? Color(255, 255, 255, 64) : Color(edge.r, edge.g, edge.b, Byte(edge.a / 4));
  if (flag & 2) VtxInd::quad2DColor2(inner, outer, p0, p0 + side, p1 + side, p1);
  if (flag & 1) VtxInd::quad2DColor2(inner, outer, p0, p0 - side, p1 - side, p1);
}
}  // namespace

void MeshBase::draw2D(const Color &vertex_color, const Color &edge_color, const Color &face_color, Flt vertex_radius, Flt edge_width) const {
  // DebugVertex checks the index but not the array, so this test must come before any lookup.
  if (!position) return;
  if (face_color.a) {
    VtxInd::color(face_color);
    // A null index array counts as zero faces, whatever quadCount says.
    for (Int q = 0; q < (quadVertices ? quadCount : 0); q++) {
      const VecI4 &f = quadVertices[q];
      const Vec *a = DebugVertex(*this, f.x), *b = DebugVertex(*this, f.y), *c = DebugVertex(*this, f.z), *d = DebugVertex(*this, f.w);
      if (a && b && c && d) VtxInd::quad2D(Xy(*a), Xy(*b), Xy(*c), Xy(*d));
    }
    VtxInd::end();
    VtxInd::color(face_color);
    for (Int t = 0; t < (triVertices ? triCount : 0); t++) {
      const VecI &f = triVertices[t];
      const Vec *a = DebugVertex(*this, f.x), *b = DebugVertex(*this, f.y), *c = DebugVertex(*this, f.z);
      if (a && b && c) VtxInd::tri2D(Xy(*a), Xy(*b), Xy(*c));
    }
    VtxInd::end();
  }
  if (edge_color.a && edgeVertices) {
    // Bands go out before the lines, so the edge lines land on top of them. They need flags and a
    // nonzero width; the lines below need neither.
    for (Int e = 0; edgeFlag && edge_width && e < edgeCount; e++) {
      const Vec *p0 = DebugVertex(*this, edgeVertices[e].x), *p1 = DebugVertex(*this, edgeVertices[e].y);
      // A flag of 4 alone names no side and would draw nothing, so the edge is skipped.
      if (p0 && p1 && (edgeFlag[e] & 3)) EdgeBand(Xy(*p0), Xy(*p1), edgeFlag[e], edge_color, edge_width);
    }
    VtxInd::end();
    VtxInd::color(edge_color);
    for (Int e = 0; e < edgeCount; e++) {
      const Vec *p0 = DebugVertex(*this, edgeVertices[e].x), *p1 = DebugVertex(*this, edgeVertices[e].y);
      if (p0 && p1) VtxInd::line2D(Xy(*p0), Xy(*p1));
    }
    VtxInd::end();
  }
  if (vertex_color.a) {
    VtxInd::color(vertex_color);
    // Here i runs over the vertices themselves, so positions are read without DebugVertex.
    for (Int i = 0; i < vertexCount; i++) VtxInd::square2D(Xy(position[i]), vertex_radius);
  }
  VtxInd::end();
}

void MeshBase::drawNormals2D(Flt length, const Color &edge_color, const Color &vertex_color) const {
  if (!position) return;
  if (vertex_color.a && normal) {
    VtxInd::color(vertex_color);
    for (Int i = 0; i < vertexCount; i++) VtxInd::line2D(Xy(position[i]), Xy(position[i] + normal[i] * length));
  }
  if (edge_color.a && edgeVertices && edgeNormal) {
    VtxInd::color(edge_color);
    for (Int e = 0; e < edgeCount; e++) {
      Vec middle;
      // middle has a meaning only when EdgeMiddle returns true, so the test and the use stay
      // together.
      if (EdgeMiddle(*this, e, middle)) VtxInd::line2D(Xy(middle), Xy(middle + edgeNormal[e] * length));
    }
  }
  VtxInd::end();
}

void MeshBase::drawNormals(Flt length, const Color &face_color, const Color &normal_color, const Color &tangent_color, const Color &binormal_color) const {
  if (!position) return;
  // One row per vertex direction array. A row with a null array or a colour of alpha 0 is passed
  // over, so tangents can be shown without normals.
  const struct {
    const Vec *dirs;
    Color color;
  } vertex_layers[] = {{normal, normal_color}, {tangent, tangent_color}, {binormal, binormal_color}};
  for (const auto &layer : vertex_layers) {
    if (!layer.dirs || !layer.color.a) continue;
    VtxInd::color(layer.color);
    for (Int i = 0; i < vertexCount; i++) VtxInd::line3D(position[i], position[i] + layer.dirs[i] * length);
  }
  if (face_color.a) {
    VtxInd::color(face_color);
    // face_color also colours the edge normals. The array tests stand in the loop condition, so a
    // missing array means no passes and the next kind still gets its turn.
    for (Int e = 0; edgeVertices && edgeNormal && e < edgeCount; e++) {
      Vec middle;
      if (EdgeMiddle(*this, e, middle)) VtxInd::line3D(middle, middle + edgeNormal[e] * length);
    }
    for (Int t = 0; triVertices && triNormal && t < triCount; t++) {
      const Vec *a = DebugVertex(*this, triVertices[t].x), *b = DebugVertex(*this, triVertices[t].y), *c = DebugVertex(*this, triVertices[t].z);
      if (!a || !b || !c) continue;
      // The line starts at the mean of the corners: x values 0, 3 and 6 start it at x = 3.
      Vec center = (*a + *b + *c) / 3.0f;
      VtxInd::line3D(center, center + triNormal[t] * length);
    }
    for (Int q = 0; quadVertices && quadNormal && q < quadCount; q++) {
      const VecI4 &f = quadVertices[q];
      const Vec *a = DebugVertex(*this, f.x), *b = DebugVertex(*this, f.y), *c = DebugVertex(*this, f.z), *d = DebugVertex(*this, f.w);
      if (!a || !b || !c || !d) continue;
      Vec center = (*a + *b + *c + *d) * 0.25f;
      VtxInd::line3D(center, center + quadNormal[q] * length);
    }
  }
  VtxInd::end();
}

void MeshLod::draw2D(const Color &vertex_color, const Color &edge_color, const Color &face_color, Flt vertex_radius, Flt edge_width) const {
  for (const MeshPart &p : parts) p.base.draw2D(vertex_color, edge_color, face_color, vertex_radius, edge_width);
}
void MeshLod::drawNormals2D(Flt length, const Color &edge_color, const Color &vertex_color) const {
  for (const MeshPart &p : parts) p.base.drawNormals2D(length, edge_color, vertex_color);
}
void MeshLod::drawNormals(Flt length, const Color &face_color, const Color &normal_color, const Color &tangent_color, const Color &binormal_color) const {
  for (const MeshPart &p : parts) p.base.drawNormals(length, face_color, normal_color, tangent_color, binormal_color);
}
}  // namespace XN
