#pragma once
// Immediate-mode drawing: vertices are queued in the graphics device's dynamic vertex buffer and
// drawn in batches. VtxInd passes every call to the device installed with VtxInd::use; without
// one (a program or test with no display) nothing is queued or drawn: addVtx gives null and the
// other calls do nothing. All calls run on the main thread, between the start and the end of a
// frame's drawing.
#include "base/Types.h"

namespace XN {
struct Color;
struct Vec;
struct Vec2;
struct Rect;
class Image;
class ShaderTech;

// Vertex layouts of VtxInd::setType; their records are those of graphics/VtxFormats.h.
enum VtxType : Int {
  VTX_2D_FLAT = 1,   // a 2-D Flt position (a Vec2, 8 bytes)
  VTX_2D_COLOR = 2,  // a 2-D position and its colour (Vtx2DColor, 12 bytes)
  VTX_2D_TEX = 3,    // a 2-D position and texture coordinates (Vtx2DTex, 16 bytes)
  VTX_3D_FLAT = 7,   // a 3-D position (a Vec, 12 bytes)
  VTX_3D_COLOR = 8,  // a 3-D position and its colour (Vtx3DColor, 16 bytes)
};
// Primitive flags of VtxInd::setType: 0 triangle list, VTX_LINES line list, VTX_STRIP triangle
// strip, both a line strip; VTX_QUADS quads.
enum VtxPrimitive : UInt {
  VTX_LINES = 1,
  VTX_STRIP = 2,
  VTX_QUADS = 4,
};

// The index buffers that every device creates when immediate drawing starts, for drawing eight
// vertices as a rectangle's frame: 0-3 its outer corners (min.x, min.y), (min.x, max.y),
// (max.x, max.y), (max.x, min.y), 4-7 the same corners inset. VTX_INDICES_FRAME holds the first 24
// of VtxFrameIndices (the frame's eight triangles), VTX_INDICES_FRAME_CENTRE all 30 (the frame and
// the centre).
enum VtxIndices : Int {
  VTX_INDICES_FRAME,
  VTX_INDICES_FRAME_CENTRE,
};
inline constexpr UShort VtxFrameIndices[30] = {0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6, 3, 0, 7, 0, 4, 7, 4, 5, 6, 6, 7, 4};

// What a graphics device implements for immediate drawing.
class VtxIndDevice {
 public:
  virtual ~VtxIndDevice() = default;
  // Selects the vertex layout and the primitive of the following vertices.
  virtual void setType(Int type, UInt flags) = 0;
  // Room for num vertices of the current layout; when they do not fit, the queued vertices are
  // drawn and the buffer restarts. Null when num exceeds the buffer (the caller writes nothing).
  virtual Ptr addVtx(Int num) = 0;
  // The colour of the following vertices; queued vertices are drawn first when it changes.
  virtual void color(const Color &color) = 0;
  // Switches to coloured 3-D line lists (unless already there) and queues the two end points;
  // queues nothing when the buffer cannot take two more vertices.
  virtual void line3DColor(const Color &color, const Vec &a, const Vec &b) = 0;
  // Queues a 3-D line of two positions in the current colour, first starting 3-D line lists of
  // positions when no layout is set; queues nothing when the buffer cannot take two more
  // vertices.
  virtual void line3D(const Vec &a, const Vec &b) = 0;
  // Queues a filled 3-D quad of four positions (corners in the order given) in the current
  // colour, first starting 3-D quads of positions when no layout is set; queues nothing when the
  // buffer cannot take four more vertices.
  virtual void quad3D(const Vec &a, const Vec &b, const Vec &c, const Vec &d) = 0;
  // Queues a 2-D line of two screen positions in the current colour, first starting 2-D line
  // lists of positions when no layout is set; nothing when the buffer cannot take two more.
  virtual void line2D(const Vec2 &a, const Vec2 &b) = 0;
  // Queues a filled square of half-size r around the screen position in the current colour as a
  // quad, first starting 2-D quads of positions when no layout is set; nothing when the buffer
  // cannot take four more vertices.
  virtual void square2D(const Vec2 &pos, Flt r) = 0;
  // Queues a filled 3-D triangle in the current colour, first starting 3-D triangle lists of
  // positions when no layout is set; nothing when the buffer cannot take three more vertices.
  virtual void tri3D(const Vec &a, const Vec &b, const Vec &c) = 0;
  // The 2-D triangle and quad of 2-D positions (VTX_2D_FLAT) in the current colour, each first
  // starting its primitive (triangle lists, quads) when no layout is set; nothing when the buffer
  // has no room.
  virtual void tri2D(const Vec2 &a, const Vec2 &b, const Vec2 &c) = 0;
  virtual void quad2D(const Vec2 &a, const Vec2 &b, const Vec2 &c, const Vec2 &d) = 0;
  // The image the following vertices sample ("Col"); queued vertices are drawn first when it
  // changes.
  virtual void image(const Image *image) = 0;
  // The technique the next draw uses in place of the layout's default (no flush).
  virtual void shader(ShaderTech *tech) = 0;
  // Draws the queued vertices as triangles through the first `indices` indices of a shared index
  // buffer (the vertices stay queued until clear or end).
  virtual void flushIndexed(VtxIndices buffer, Int indices) = 0;
  // Draws what is queued and resets the immediate-mode state (layout, counts, colour, image,
  // technique).
  virtual void end() = 0;
  // Resets the immediate-mode state as end does, without drawing what is queued (after an indexed
  // draw).
  virtual void clear() = 0;
};

class VtxInd {
 public:
  // Installs the device that receives the calls (null removes it); the caller keeps it alive
  // while it is installed.
  static void use(VtxIndDevice *device);

  static void setType(Int type, UInt flags);
  static Ptr addVtx(Int num);
  static void color(const Color &color);
  static void image(const Image *image);
  static void shader(ShaderTech *tech);
  static void line3DColor(const Color &color, const Vec &a, const Vec &b);
  static void line3D(const Vec &a, const Vec &b);
  static void quad3D(const Vec &a, const Vec &b, const Vec &c, const Vec &d);
  static void line2D(const Vec2 &a, const Vec2 &b);
  static void square2D(const Vec2 &pos, Flt r);
  // square2D at the screen position of pos through the current view; nothing when pos does not
  // project (behind the near plane, or no projection installed).
  static void square3D(const Vec &pos, Flt r);
  static void tri3D(const Vec &a, const Vec &b, const Vec &c);
  static void tri2D(const Vec2 &a, const Vec2 &b, const Vec2 &c);
  static void quad2D(const Vec2 &a, const Vec2 &b, const Vec2 &c, const Vec2 &d);
  // A filled rectangle as one quad2D: (min.x, max.y), (max.x, max.y), (max.x, min.y), (min.x, min.y).
  static void rect2D(const Rect &rect);
  static void flushIndexed(VtxIndices buffer, Int indices);
  static void end();
  static void clear();

 private:
  static VtxIndDevice *device;
};
}  // namespace XN
