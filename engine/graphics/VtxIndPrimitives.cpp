/*
 * Turns shapes into vertex records in the layer's queue. The public methods work out corners,
 * colours and texture coordinates and pass them to the Put helpers, which reserve room through
 * addVtxOfType and write the records there; a null from it means the shape is left out. Quads take
 * four vertices in the order top-left, top-right, bottom-right, bottom-left, which QuadIndexes
 * splits into two triangles. Textured shapes also read VtxInd::currentImage while they are queued,
 * so the image has to be set before them.
 */
#include <cstring>

#include "geometry/Quad.h"
#include "geometry/Rect.h"
#include "geometry/Tri.h"
#include "graphics/Display.h"
#include "graphics/ScreenProjection.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
// The texture coordinate scale of the current image: its partial fraction, else 1.
Vec2 TexScale() {
  // Lets callers give coordinates as fractions of the used part of the image: with a partial
  // fraction of 0.75, coordinate 1 becomes 0.75. The result depends on the image current at this
  // moment, not on the one current when the batch is drawn.
  const Image *i = VtxInd::currentImage;
  if (!i || !i->partial()) return Vec2(1, 1);
  return Vec2(i->partialFraction().x, i->partialFraction().y);
}
// The corners of r in quad order: top-left, top-right, bottom-right, bottom-left.
void RectCorners(const Rect &r, Vec2 (&p)[4]) {
  p[0] = Vec2(r.min.x, r.max.y), p[1] = Vec2(r.max.x, r.max.y), p[2] = Vec2(r.max.x, r.min.y), p[3] = Vec2(r.min.x, r.min.y);
}
// N comes from the array, so the room reserved and the vertices written can't differ. The record
// gets a position only; shapes with a colour of their own go through PutCol.
template <Int N> void PutFlat(const Vec2 (&p)[N], Byte flags) {
  if (auto *v = static_cast<Vtx2DFlat *>(VtxInd::addVtxOfType(VTX_2D_FLAT, flags, N)))
    for (Int i = 0; i < N; i++) v[i].pos = p[i];
}
template <Int N> void PutCol(const Vec2 (&p)[N], const Color (&c)[N], Byte flags) {
  if (auto *v = static_cast<Vtx2DCol *>(VtxInd::addVtxOfType(VTX_2D_COLOR, flags, N)))
    for (Int i = 0; i < N; i++) v[i] = Vtx2DCol{p[i], c[i]};
}
template <Int N> void PutFlat3(const Vec (&p)[N], Byte flags) {
  if (auto *v = static_cast<Vtx3DFlat *>(VtxInd::addVtxOfType(VTX_3D_FLAT, flags, N)))
    for (Int i = 0; i < N; i++) v[i].pos = p[i];
}
template <Int N> void PutCol3(const Vec (&p)[N], const Color (&c)[N], Byte flags) {
  if (auto *v = static_cast<Vtx3DCol *>(VtxInd::addVtxOfType(VTX_3D_COLOR, flags, N)))
    for (Int i = 0; i < N; i++) v[i] = Vtx3DCol{p[i], c[i]};
}
// shade chooses the record as well as its data: with it Vtx2DFont is written, without it Vtx2DTex.
// type must name the same record, because addVtxOfType reserves room by type and can't see which
// one is written.
void PutTex(Byte type, Byte flags, const Rect &r, const Rect &tex, const Flt *shade) {
  Vec2 p[4], s = TexScale();
  RectCorners(r, p);
  // Screen y grows upwards and texture v downwards, so tex.min.y goes to the top corners. With the
  // whole range 0 to 1 and a partial fraction of (0.75, 0.5), the bottom-right corner gets (0.75,
  // 0.5).
  const Vec2 t[4] = {Vec2(tex.min.x * s.x, tex.min.y * s.y), Vec2(tex.max.x * s.x, tex.min.y * s.y), Vec2(tex.max.x * s.x, tex.max.y * s.y),
                     Vec2(tex.min.x * s.x, tex.max.y * s.y)};
  if (shade) {
    if (auto *v = static_cast<Vtx2DFont *>(VtxInd::addVtxOfType(type, flags, 4)))
      for (Int i = 0; i < 4; i++) v[i] = Vtx2DFont{p[i], t[i], shade[i]};
  } else if (auto *v = static_cast<Vtx2DTex *>(VtxInd::addVtxOfType(type, flags, 4))) {
    for (Int i = 0; i < 4; i++) v[i] = Vtx2DTex{p[i], t[i]};
  }
}
// Byte offset of the texture coordinates in a record of type t; -1: none to scale.
Int TexOffset(Byte t) {
  switch (t) {
    case VTX_2D_TEX:
    case VTX_2D_TEX_COLOR: return 8;
    case VTX_3D_TEX:
    case VTX_3D_TEX_COLOR: return 12;
    case VTX_3D_SIMPLE: return 24;
    case VTX_3D_TAN: return 40;
    // VTX_FULL ends here too, so its records are copied with their texture coordinates unchanged.
    default: return -1;
  }
}
// Bytes of one record, which must equal the extent of the type's declaration: VTX_3D_TAN is 12 +
// 12 + 16 + 8 + 4 = 52. Zero marks a type that can't be given as a face.
Int FaceSize(Byte t) {
  switch (t) {
    case VTX_2D_TEX: return 16;
    case VTX_2D_TEX_COLOR: return 20;
    case VTX_3D_TEX: return 20;
    case VTX_3D_TEX_COLOR: return 24;
    case VTX_3D_SIMPLE: return 36;
    case VTX_3D_TAN: return 52;
    case VTX_FULL: return 96;
    default: return 0;
  }
}
void PutFace(Byte t, Byte flags, const void *const *records, Int n) {
  Int size = FaceSize(t), tex = TexOffset(t);
  // Leaves before addVtxOfType, so an unsupported type changes neither the layer's type nor its
  // queue.
  if (!size) return;
  auto *out = static_cast<Byte *>(VtxInd::addVtxOfType(t, flags, n));
  if (!out) return;
  Vec2 s = TexScale();
  for (Int i = 0; i < n; i++, out += size) {
    // The record is copied whole and only the copy is scaled, so the caller's vertices stay as
    // they were and can be drawn again with another image. The coordinates pass through a local
    // Vec2 with memcpy because the record is known here only as bytes.
    std::memcpy(out, records[i], size_t(size));
    if (tex < 0) continue;
    Vec2 uv;
    std::memcpy(&uv, out + tex, sizeof(uv));
    uv = Vec2(uv.x * s.x, uv.y * s.y);
    std::memcpy(out + tex, &uv, sizeof(uv));
  }
}
}  // namespace

Ptr VtxInd::addVtxOfType(Byte t, Byte new_flags, Int n) {
  // The type has to be settled first, since addVtx counts its room in vertices of the current
  // size.
  setTypeIfNone(t, new_flags);
  return addVtx(n);
}

void VtxInd::square2D(const Vec2 &p, Flt r) {
  // r is half the side: r = 0.1 gives a square 0.2 wide and high around p.
  const Vec2 q[4] = {Vec2(p.x - r, p.y + r), Vec2(p.x + r, p.y + r), Vec2(p.x + r, p.y - r), Vec2(p.x - r, p.y - r)};
  PutFlat(q, VTX_QUADS);
}
void VtxInd::square2DColor(const Color &c, const Vec2 &p, Flt r) {
  const Vec2 q[4] = {Vec2(p.x - r, p.y + r), Vec2(p.x + r, p.y + r), Vec2(p.x + r, p.y - r), Vec2(p.x - r, p.y - r)};
  PutCol(q, {c, c, c, c}, VTX_QUADS);
}
void VtxInd::square3D(const Vec &p, Flt r) {
  Vec2 screen;
  // Only the centre is projected. r stays in screen units, so the square keeps its size at any
  // distance, and nothing is queued when PosToScreen returns false.
  if (PosToScreen(p, screen)) square2D(screen, r);
}
void VtxInd::square3DColor(const Color &c, const Vec &p, Flt r) {
  Vec2 screen;
  if (PosToScreen(p, screen)) square2DColor(c, screen, r);
}
void VtxInd::line2D(const Vec2 &a, const Vec2 &b) { PutFlat<2>({a, b}, VTX_LINES); }
void VtxInd::line2DColor(const Color &c, const Vec2 &a, const Vec2 &b) { PutCol<2>({a, b}, {c, c}, VTX_LINES); }
void VtxInd::line2DColor2(const Color &ca, const Color &cb, const Vec2 &a, const Vec2 &b) { PutCol<2>({a, b}, {ca, cb}, VTX_LINES); }
void VtxInd::line3D(const Vec &a, const Vec &b) { PutFlat3<2>({a, b}, VTX_LINES); }
void VtxInd::line3DColor(const Color &c, const Vec &a, const Vec &b) { PutCol3<2>({a, b}, {c, c}, VTX_LINES); }
void VtxInd::line3DColor2(const Color &ca, const Color &cb, const Vec &a, const Vec &b) { PutCol3<2>({a, b}, {ca, cb}, VTX_LINES); }
void VtxInd::lineThick2D(const Vec2 &a, const Vec2 &b, Flt w) {
  Vec2 p = Perp(b - a);
  p.normalize();
  p *= w;
  PutFlat<4>({a - p, b - p, b + p, a + p}, VTX_QUADS);
}
void VtxInd::tri2D(const Vec2 &a, const Vec2 &b, const Vec2 &c) { PutFlat<3>({a, b, c}, 0); }
void VtxInd::tri2D(const Tri2 &t) { tri2D(t.p[0], t.p[1], t.p[2]); }
void VtxInd::tri2DColor(const Color &c, const Vec2 &a, const Vec2 &b, const Vec2 &d) { PutCol<3>({a, b, d}, {c, c, c}, 0); }
void VtxInd::tri2DColor3(const Color &ca, const Color &cb, const Color &cc, const Vec2 &a, const Vec2 &b, const Vec2 &c) {
  PutCol<3>({a, b, c}, {ca, cb, cc}, 0);
}
void VtxInd::tri3D(const Vec &a, const Vec &b, const Vec &c) { PutFlat3<3>({a, b, c}, 0); }
void VtxInd::tri3D(const Tri &t) { tri3D(t.p[0], t.p[1], t.p[2]); }
void VtxInd::tri3DColor(const Color &c, const Vec &a, const Vec &b, const Vec &d) { PutCol3<3>({a, b, d}, {c, c, c}, 0); }
void VtxInd::tri3DColor3(const Color &ca, const Color &cb, const Color &cc, const Vec &a, const Vec &b, const Vec &c) {
  PutCol3<3>({a, b, c}, {ca, cb, cc}, 0);
}
void VtxInd::quad2D(const Vec2 &a, const Vec2 &b, const Vec2 &c, const Vec2 &d) { PutFlat<4>({a, b, c, d}, VTX_QUADS); }
void VtxInd::quad2D(const Quad2 &q) { quad2D(q.p[0], q.p[1], q.p[2], q.p[3]); }
void VtxInd::quad2DColor(const Color &c, const Vec2 &a, const Vec2 &b, const Vec2 &d, const Vec2 &e) { PutCol<4>({a, b, d, e}, {c, c, c, c}, VTX_QUADS); }
void VtxInd::quad2DColor(const Color &c, const Quad2 &q) { quad2DColor(c, q.p[0], q.p[1], q.p[2], q.p[3]); }
void VtxInd::quad2DColor2(const Color &c0, const Color &c1, const Vec2 &a, const Vec2 &b, const Vec2 &c, const Vec2 &d) {
  // c0 goes to a and d and c1 to b and c, so the colour runs from edge a-d to edge b-c.
  PutCol<4>({a, b, c, d}, {c0, c1, c1, c0}, VTX_QUADS);
}
void VtxInd::quad3D(const Vec &a, const Vec &b, const Vec &c, const Vec &d) { PutFlat3<4>({a, b, c, d}, VTX_QUADS); }
void VtxInd::quad3D(const Quad &q) { quad3D(q.p[0], q.p[1], q.p[2], q.p[3]); }
void VtxInd::quad3DColor(const Color &c, const Vec &a, const Vec &b, const Vec &d, const Vec &e) { PutCol3<4>({a, b, d, e}, {c, c, c, c}, VTX_QUADS); }
void VtxInd::quad3DColor(const Color &c, const Quad &q) { quad3DColor(c, q.p[0], q.p[1], q.p[2], q.p[3]); }
void VtxInd::quad3DColor2(const Color &c0, const Color &c1, const Vec &a, const Vec &b, const Vec &c, const Vec &d) {
  PutCol3<4>({a, b, c, d}, {c0, c1, c1, c0}, VTX_QUADS);
}
void VtxInd::rect(const Rect &r) {
  Vec2 p[4];
  RectCorners(r, p);
  PutFlat(p, VTX_QUADS);
}
void VtxInd::rectColor(const Color &c, const Rect &r) {
  Vec2 p[4];
  RectCorners(r, p);
  PutCol(p, {c, c, c, c}, VTX_QUADS);
}
void VtxInd::rectGradientX(const Color &left, const Color &right, const Rect &r) {
  Vec2 p[4];
  RectCorners(r, p);
  PutCol(p, {left, right, right, left}, VTX_QUADS);
}
void VtxInd::rectGradientY(const Color &top, const Color &bottom, const Rect &r) {
  Vec2 p[4];
  RectCorners(r, p);
  PutCol(p, {top, top, bottom, bottom}, VTX_QUADS);
}

namespace {
void BorderLines(const Rect &r, Vec2 (&p)[8]) {
  // Half a pixel in screen units, asked for at each call so that it follows the current display.
  // For a pixel 0.01 wide and r from 0 to 1, the vertical lines stand at 0.005 and 0.995.
  Vec2 h = D.pixelToScreenSize(VecI2(1, 1)) * 0.5f;
  Flt l = r.min.x + h.x, rt = r.max.x - h.x, t = r.max.y - h.y, b = r.min.y + h.y;
  // Four separate segments, each corner given twice, because VTX_LINES without VTX_STRIP reads
  // vertices in pairs. Borders queued one after another therefore don't get joined by a stray
  // line.
  const Vec2 lines[8] = {Vec2(l, t), Vec2(rt, t), Vec2(rt, t), Vec2(rt, b), Vec2(rt, b), Vec2(l, b), Vec2(l, b), Vec2(l, t)};
  std::copy(lines, lines + 8, p);
}
}  // namespace

void VtxInd::rectBorder(const Rect &r) {
  Vec2 p[8];
  BorderLines(r, p);
  PutFlat(p, VTX_LINES);
}
void VtxInd::rectBorderColor(const Color &c, const Rect &r) {
  Vec2 p[8];
  BorderLines(r, p);
  PutCol(p, {c, c, c, c, c, c, c, c}, VTX_LINES);
}
void VtxInd::imageRect(const Rect &r) { PutTex(VTX_2D_TEX, VTX_QUADS | VTX_TEX_COLOR, r, Rect{{0, 0}, {1, 1}}, nullptr); }
void VtxInd::imagePart(const Rect &r, const Rect &tex) { PutTex(VTX_2D_TEX, VTX_QUADS | VTX_TEX_COLOR, r, tex, nullptr); }
void VtxInd::fontQuad(const Rect &r, const Rect &tex) {
  // One value per corner, 3.5 at the top and -1.5 at the bottom, stored after the texture
  // coordinates. Interpolation makes it fall evenly down the quad, passing 1 at half height.
  static constexpr Flt shade[4] = {3.5f, 3.5f, -1.5f, -1.5f};
  PutTex(VTX_2D_FONT, VTX_QUADS, r, tex, shade);
}
void VtxInd::faceQuad(Byte t, const void *a, const void *b, const void *c, const void *d) {
  // Each pointer must reach a whole record of type t, 96 bytes for VTX_FULL, as PutFace reads that
  // many without a check.
  const void *records[4] = {a, b, c, d};
  PutFace(t, VTX_QUADS, records, 4);
}
void VtxInd::faceTri(Byte t, const void *a, const void *b, const void *c) {
  const void *records[3] = {a, b, c};
  PutFace(t, 0, records, 3);
}
}  // namespace XN
