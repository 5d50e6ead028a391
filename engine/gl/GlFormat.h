#pragma once
// The pixel-format table of the GL device: for each IMAGE_TYPE the sized internal format of
// its textures, the format and type its processor-side bytes are uploaded and read in (so lock
// memory keeps the layout of the Image format: B8G8R8A8 goes up as GL_BGRA with
// GL_UNSIGNED_INT_8_8_8_8_REV), the swizzle that gives formats GL lacks (A8, L8, L8A8, the X
// formats) their channels, and whether it can be a colour target.
//
// Formats without a Direct3D device code in ImageTypeInfos (R8G8B8, F16_3, BC7, ETC, PVRTC ...)
// have no row: the image device reports them unsupported and Image falls back as it does on a
// Direct3D device. RAWZ has none either. NULL is a colour target without memory (no internal
// format, render target mode only): it has no GL texture and attaches as no colour buffer, so
// its framebuffers draw depth only. BC1-BC3 need GlDev.caps.s3tc.
// Constant data; GlFormatUsable reads GlDev.caps and never calls GL.
#include "base/Types.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

namespace XN {
struct GlFormat {
  UInt internal;    // sized internal format; 0: the device has none
  UInt format;      // upload and read-back format (0 for compressed rows)
  UInt type;        // upload and read-back type (0 for compressed rows)
  Int swizzle[4];   // sources of r, g, b, a (GL_RED ... GL_ZERO, GL_ONE)
  Byte renderable;  // 1: a colour render target
  Byte depth;       // 1: a depth format (depth modes only)
};
extern const GlFormat GlFormats[IMAGE_ALL_TYPES];

// The row of type; the empty row for types outside the enumeration.
const GlFormat &GlFormatOf(Int type);
// Whether the device can create an object of mode in type with samples (1: single-sampled):
// a row exists, the capabilities allow it, depth rows only in the depth modes and colour rows
// only outside them, render targets only in renderable rows, samples up to GlDev.caps.maxSamples
// and above 1 only in colour targets, depth surfaces and depth textures.
Bool GlFormatUsable(IMAGE_MODE mode, IMAGE_TYPE type, Int samples);
}  // namespace XN
