#pragma once
// VtxInd: the immediate drawing layer. It collects vertices of one vertex type in a 16 KiB
// processor-side array and draws them with one technique in as few draw calls as it can: a
// drawing operation sets the colour, image or technique, reserves room for n vertices with
// addVtx, writes them, and the layer draws when the colour or image changes, when the array is
// full, or when the caller ends the batch (end, flush, flushIndexed). Each draw appends the
// batch's vertices to the 16 KiB dynamic vertex buffer (GpuBufferAppend: one map of just that
// range, after the batches before it, at a whole vertex of the type) and draws them there; the
// buffer gets new storage when a batch does not fit, so nothing waits for the GPU.
//
// Each type has its declaration, its default technique (from the main shader through
// VtxIndTechFinder; none for types 12, 13 and 16, which draw only with a technique given by
// shader) and its depth and cull states. The six shared index lists serve quads (QuadIndexes)
// and the frames, 3x3 grids and rectangle rings of image drawing and the GUI.
//
// Life: InitVtxInd at the display's creation, VtxInd::lost / createBuffer around a reset,
// ShutVtxInd at its deletion. Before InitVtxInd (or without a device) addVtx gives null and every
// primitive draws nothing. Main thread only. A dynamic buffer or index list that cannot be made
// stops the program ("Can't create Vertex/Index Buffer", "Can't create Index Buffer").
#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"
#include "graphics/VtxDecl.h"
#include "math/Color.h"

namespace XN {
struct Vec;
struct Vec2;
struct Rect;
struct Tri;
struct Tri2;
struct Quad;
struct Quad2;
class Image;
class ShaderTech;

// The vertex types (records in graphics/VtxFormats.h).
enum VtxType : Byte {
  VTX_2D_FLAT = 1,
  VTX_2D_COLOR,
  VTX_2D_TEX,
  VTX_2D_TEX_COLOR,
  VTX_2D_MASK,
  VTX_2D_FONT,
  VTX_3D_FLAT,
  VTX_3D_COLOR,
  VTX_3D_TEX,
  VTX_3D_TEX_COLOR,
  VTX_BILB,
  VTX_BILB_FRAME,
  VTX_3D_NRM,
  VTX_3D_SIMPLE,
  VTX_3D_TAN,
  VTX_FULL,
};
// setType flags: VTX_LINES line lists, with VTX_STRIP line strips; VTX_STRIP triangle strips;
// neither triangle lists; VTX_QUADS 4-vertex quads through QuadIndexes; VTX_TEX_COLOR the colour
// technique of VTX_2D_TEX.
enum VtxPrimitive : Byte {
  VTX_LINES = 1,
  VTX_STRIP = 2,
  VTX_QUADS = 4,
  VTX_TEX_COLOR = 8,
};
// Device primitives.
enum GPU_PRIMITIVE : Byte { PRIM_LINE_LIST, PRIM_LINE_STRIP, PRIM_TRIANGLE_LIST, PRIM_TRIANGLE_STRIP };

// The shared 16-bit index lists: QuadIndexes 16384 quads (4q, 4q+1, 4q+3, 4q+3, 4q+1, 4q+2);
// FrameIndexes 24 over 10 vertices; Grid3x3Indexes and Grid3x3SplitIndexes 54 over a 4x4 grid
// (16 vertices, row 0 at the top) and its split form (20), the centre cell last; RingIndexes 24
// over a ring of outer corners 0-3 and inner corners 4-7, RingFilledIndexes 30 (the ring and the
// inner rectangle).
extern IndexBuffer QuadIndexes, FrameIndexes, Grid3x3Indexes, Grid3x3SplitIndexes, RingIndexes, RingFilledIndexes;

// The main shader's technique of a name, null when it has none (the main shader installs it;
// null: no default techniques).
extern ShaderTech *(*VtxIndTechFinder)(CChar8 *name);

// Bytes of a record of type (1-16; 0 for others).
Int VtxTypeSize(Byte type);

void InitVtxInd();
void ShutVtxInd();
// The steps of InitVtxInd and ShutVtxInd kept with the index lists (graphics/VtxIndLists.cpp):
// the layer's declarations, and the six lists made (stopping the program when one cannot be)
// and deleted.
void VtxIndCreateDecls();
void VtxIndCreateLists();
void VtxIndDeleteLists();

class VtxInd {
 public:
  static void lost();
  static void createBuffer();
  // Deletes the buffer and the declarations and forgets the two map declarations.
  static void del();

  static void setType(Byte type, Byte flags);
  static void setTypeIfNone(Byte type, Byte flags);
  // Room for n vertices of the current size; null when n exceeds the capacity (the queued
  // vertices are drawn first) or there is no buffer.
  static Ptr addVtx(Int n);
  // What every primitive does: setTypeIfNone (type, flags), then addVtx (n).
  static Ptr addVtxOfType(Byte type, Byte flags, Int n);
  static void flush();
  static void flushIndexed(const IndexBuffer &ib, Int indices);
  static void end();
  static void clear();

  static void color(const Color &c);
  static void color2(const Color &c);
  static void image(const Image *image);
  static void shader(ShaderTech *tech);
  static void cull(Bool on);
  static void flag1(Bool on);
  static void fog(Bool on);
  static void depthWrite(Bool on);
  // The shader image "Col" samples with the main shader's preset SamplerPresetWrap (wrap),
  // SamplerPresetWrapU (wrapX: u wraps, v clamps) or SamplerPresetClamp (clamp) until the next
  // clear, which takes the preset away again.
  static void wrap();
  static void wrapX();
  static void clamp();

  static void square2D(const Vec2 &p, Flt r);
  static void square2DColor(const Color &c, const Vec2 &p, Flt r);
  static void square3D(const Vec &p, Flt r);
  static void square3DColor(const Color &c, const Vec &p, Flt r);
  static void line2D(const Vec2 &a, const Vec2 &b);
  static void line2DColor(const Color &c, const Vec2 &a, const Vec2 &b);
  static void line2DColor2(const Color &ca, const Color &cb, const Vec2 &a, const Vec2 &b);
  static void line3D(const Vec &a, const Vec &b);
  static void line3DColor(const Color &c, const Vec &a, const Vec &b);
  static void line3DColor2(const Color &ca, const Color &cb, const Vec &a, const Vec &b);
  static void lineThick2D(const Vec2 &a, const Vec2 &b, Flt w);
  static void tri2D(const Vec2 &a, const Vec2 &b, const Vec2 &c);
  static void tri2D(const Tri2 &t);
  static void tri2DColor(const Color &c, const Vec2 &a, const Vec2 &b, const Vec2 &d);
  static void tri2DColor3(const Color &ca, const Color &cb, const Color &cc, const Vec2 &a, const Vec2 &b, const Vec2 &c);
  static void tri3D(const Vec &a, const Vec &b, const Vec &c);
  static void tri3D(const Tri &t);
  static void tri3DColor(const Color &c, const Vec &a, const Vec &b, const Vec &d);
  static void tri3DColor3(const Color &ca, const Color &cb, const Color &cc, const Vec &a, const Vec &b, const Vec &c);
  static void quad2D(const Vec2 &a, const Vec2 &b, const Vec2 &c, const Vec2 &d);
  static void quad2D(const Quad2 &q);
  static void quad2DColor(const Color &c, const Vec2 &a, const Vec2 &b, const Vec2 &d, const Vec2 &e);
  static void quad2DColor(const Color &c, const Quad2 &q);
  static void quad2DColor2(const Color &c0, const Color &c1, const Vec2 &a, const Vec2 &b, const Vec2 &c, const Vec2 &d);
  static void quad3D(const Vec &a, const Vec &b, const Vec &c, const Vec &d);
  static void quad3D(const Quad &q);
  static void quad3DColor(const Color &c, const Vec &a, const Vec &b, const Vec &d, const Vec &e);
  static void quad3DColor(const Color &c, const Quad &q);
  static void quad3DColor2(const Color &c0, const Color &c1, const Vec &a, const Vec &b, const Vec &c, const Vec &d);
  // Rectangles in screen units: corners (min.x, max.y), (max.x, max.y), (max.x, min.y), (min.x, min.y).
  static void rect(const Rect &r);
  static void rectColor(const Color &c, const Rect &r);
  static void rectGradientX(const Color &left, const Color &right, const Rect &r);
  static void rectGradientY(const Color &top, const Color &bottom, const Rect &r);
  // Four lines through the pixel centres just inside r.
  static void rectBorder(const Rect &r);
  static void rectBorderColor(const Color &c, const Rect &r);
  // The current image over r (its whole texture range, or tex), the colour technique of type 3.
  static void imageRect(const Rect &r);
  static void imagePart(const Rect &r, const Rect &tex);
  static void fontQuad(const Rect &r, const Rect &tex);
  // Vertex records of types 3, 4, 9, 10, 14, 15 or 16 copied in order (texture coordinates
  // scaled for a partial image, except type 16).
  static void faceQuad(Byte type, const void *a, const void *b, const void *c, const void *d);
  static void faceTri(Byte type, const void *a, const void *b, const void *c);

  // The state, read by tests and the device code. staged holds the queued vertices from its
  // start; first is the buffer's vertex the last batch was drawn from.
  static Bool quads, savedDepthWrite;
  static Byte type, typeFlags, flags;
  static Int bufferBytes, queued, first, primVertices, primExtra;
  static Color currentColor;
  static const Image *currentImage;
  static ShaderTech *technique;
  static Byte *staged;
  static VtxDecl decls[17], declXYZW;
  static VtxDecl *declNrm, *declSkin;
  static VertexBuffer buffer;
  static Byte primitive;
};
}  // namespace XN
