/*
 * Holds one body of water as a position-and-face copy for point tests and a mesh for drawing.
 * create and load both start from del and return to it on failure, so a body is either complete or
 * empty. draw acts by Water.pass, and its under-water pass hands the result of the point test to
 * Water.setUnder.
 */
#include "renderer/WaterMesh.h"

#include "file/CheckedRead.h"
#include "file/File.h"
#include "graphics/Camera.h"
#include "graphics/Frustum.h"
#include "graphics/Renderer.h"
#include "math/Vec2.h"
#include "renderer/Water.h"

namespace XN {
namespace {
constexpr UInt WaterMeshVersion = 0;

// The surface height over p (x, z) of the triangle a, b, c when p lies in it (edges included)
// in the xz plane; false for a point outside and for a triangle without area there.
Bool HeightOver(const Vec2 &p, const Vec &a, const Vec &b, const Vec &c, Flt &height) {
  // d is twice the signed area in xz, and its sign cancels in u and v, so either winding works.
  // Corners (0, 2, 0), (4, 4, 0), (0, 0, 4) with p = (1, 1) give d = 16, u = 0.5, v = w = 0.25 and
  // height 2.
  Flt d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
  if (d == 0) return false;
  Flt u = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.y - c.z)) / d;
  Flt v = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.y - c.z)) / d;
  Flt w = 1 - u - v;
  if (u < 0 || v < 0 || w < 0) return false;
  height = u * a.y + v * b.y + w * c.y;
  return true;
}

// The height over p of the first triangle, then quad (as two triangles), of the shape that
// holds it.
Bool SurfaceOver(const MeshBase &m, const Vec2 &p, Flt &height) {
  const Vec *pos = m.position;
  for (Int i = 0; i < m.triCount; i++) {
    const VecI &t = m.triVertices[i];
    if (HeightOver(p, pos[t.x], pos[t.y], pos[t.z], height)) return true;
  }
  for (Int i = 0; i < m.quadCount; i++) {
    const VecI4 &q = m.quadVertices[i];
    if (HeightOver(p, pos[q.x], pos[q.y], pos[q.z], height) || HeightOver(p, pos[q.x], pos[q.z], pos[q.w], height)) return true;
  }
  return false;
}
}  // namespace

Bool WaterMesh::create(const MeshBase &src, Bool is_lake, Flt water_depth, const WaterMtrlPtr &water_material) {
  // Comes before the copies, so src and water_material must not be this body's own shape or
  // material, which it empties.
  del();
  shape.create(src, VERTEX_POSITION | TRI_VERTICES | QUAD_VERTICES);
  if (!shape.getBox(box) || !render.create(src)) {
    del();
    return false;
  }
  lake = is_lake;
  depth = water_depth;
  material = water_material;
  return true;
}

WaterMesh &WaterMesh::del() {
  lake = true;
  depth = 1;
  box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  shape.del();
  render.del();
  material.clear();
  return *this;
}

Bool WaterMesh::under(const Vec &pos, Flt *depth_below) const {
  if (pos.x < box.min.x || pos.x > box.max.x || pos.z < box.min.z || pos.z > box.max.z) return false;
  // The zero box of an empty body still holds the origin, so the position check refuses it there.
  if (pos.y > box.max.y || pos.y < box.min.y - depth || !shape.position) return false;
  Flt h;
  if (!SurfaceOver(shape, Vec2(pos.x, pos.z), h)) return false;
  // With h = 3 and depth = 1 a sloping surface accepts pos.y above 2 up to 3; a flat one relies on
  // the box test above.
  if (flat()) h = box.max.y;
  else if (!(h - pos.y >= 0 && h - pos.y < depth)) return false;
  if (depth_below) *depth_below = h - pos.y;
  return true;
}

void WaterMesh::draw() const {
  if (Water.pass == WATER_PASS_DRAW) {
    if (render.triCount && Frustum(box)) Water.drawMesh(render, lake ? 1 : 2, material ? *material : Water);
  } else if (Water.pass == WATER_PASS_REFLECTION) {
    if (flat() && box.max.y <= CameraMatrix.pos.y && Frustum(box))
      Renderer.requestReflection(Plane{Vec(0, box.max.y, 0), Vec(0, 1, 0)}, 0, Water.reflectionKeepShadows, Water.reflectionShift);
  } else if (Water.pass == WATER_PASS_UNDER) {
    Vec near = WaterClass::NearPoint();
    Flt below;
    // setUnder measures from the camera itself, so the strength works out as below x 10: 0.05
    // gives 0.5, and 0.1 or more gives 1.
    if (under(near, &below)) Water.setUnder(Plane{near + Vec(0, below, 0), Vec(0, 1, 0)}, material ? material.get() : &Water);
  }
}

Bool WaterMesh::save(File &f, CChar *path) const {
  f.putVarUInt(WaterMeshVersion).putByte(lake);
  f.put(depth);
  f.put(box.min), f.put(box.max);
  if (!shape.save(f) || !render.save(f)) return false;
  f.putStr32(Str(material ? material.name(path) : nullptr));
  return f.ok();
}

Bool WaterMesh::load(File &f, CChar *path) {
  del();
  Str name;
  Bool ok = f.getVarUInt() == WaterMeshVersion && f.ok();
  if (ok) {
    lake = f.getByte() != 0;
    ReadFinite(f, depth);
    ReadFinite(f, box.min);
    ok = ReadFinite(f, box.max) && shape.load(f) && render.load(f) && ReadWholeStr32(f, name);
  }
  if (!ok) {
    del();
    return false;
  }
  // Waits until the whole body has been read, so a damaged file requires nothing from the cache.
  if (name.length()) material.require(name, path);
  return true;
}
}  // namespace XN
