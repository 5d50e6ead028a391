/*
 * Translates image types into GL formats and decides which images the device can create. The table
 * is indexed directly by type, so its rows must stay in enumeration order; the assertion after it
 * checks their number only, and two swapped rows would still compile. Swizzles rebuild channels on
 * sampling: the L8 row stores one byte in red and reads it back as red, green and blue with alpha
 * one. GlFormatUsable fetches a row through GlFormatOf and tests it against the mode, the sample
 * count and GlDev.caps, which must therefore be filled in before the answers mean anything.
 */
#include "gl/GlFormat.h"

#include "gl/GlDevice.h"
#include "gl/GlFunctions.h"

namespace XN {
namespace {
// Swizzle sources: red, green, blue, alpha, zero, one.
constexpr Int SwR = GL_RED, SwG = GL_GREEN, SwB = GL_BLUE, SwA = GL_ALPHA, Sw0 = GL_ZERO, Sw1 = GL_ONE;
}  // namespace

// clang-format off
const GlFormat GlFormats[] = {
  // internal                              format             type                               swizzle       rt depth
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // None
  {GL_RGBA8,                               GL_BGRA,           GL_UNSIGNED_INT_8_8_8_8_REV,       {SwR, SwG, SwB, SwA}, 1, 0},    // B8G8R8A8
  {GL_RGBA8,                               GL_RGBA,           GL_UNSIGNED_BYTE,                  {SwR, SwG, SwB, SwA}, 1, 0},    // R8G8B8A8
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // R8G8B8
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // R8G8
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // R8
  {GL_R8,                                  GL_RED,            GL_UNSIGNED_BYTE,                  {Sw0, Sw0, Sw0, SwR}, 0, 0},    // A8
  {GL_R8,                                  GL_RED,            GL_UNSIGNED_BYTE,                  {SwR, SwR, SwR, Sw1}, 0, 0},    // L8
  {GL_RG8,                                 GL_RG,             GL_UNSIGNED_BYTE,                  {SwR, SwR, SwR, SwG}, 0, 0},    // L8A8
  {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT,       0,                 0,                                 {SwR, SwG, SwB, SwA}, 0, 0},    // BC1
  {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,       0,                 0,                                 {SwR, SwG, SwB, SwA}, 0, 0},    // BC2
  {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,       0,                 0,                                 {SwR, SwG, SwB, SwA}, 0, 0},    // BC3
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // I8
  {GL_R16,                                 GL_RED,            GL_UNSIGNED_SHORT,                 {SwR, SwR, SwR, Sw1}, 0, 0},    // I16
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // I24
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // I32
  {GL_R16F,                                GL_RED,            GL_HALF_FLOAT,                     {SwR, SwG, SwB, SwA}, 1, 0},    // F16
  {GL_R32F,                                GL_RED,            GL_FLOAT,                          {SwR, SwG, SwB, SwA}, 1, 0},    // F32
  {GL_RG16F,                               GL_RG,             GL_HALF_FLOAT,                     {SwR, SwG, SwB, SwA}, 1, 0},    // F16_2
  {GL_RG32F,                               GL_RG,             GL_FLOAT,                          {SwR, SwG, SwB, SwA}, 1, 0},    // F32_2
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // F16_3
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // F32_3
  {GL_RGBA16F,                             GL_RGBA,           GL_HALF_FLOAT,                     {SwR, SwG, SwB, SwA}, 1, 0},    // F16_4
  {GL_RGBA32F,                             GL_RGBA,           GL_FLOAT,                          {SwR, SwG, SwB, SwA}, 1, 0},    // F32_4
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // PVRTC2
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // PVRTC4
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // ETC1
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // ETC2
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // ETC2_A1
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // ETC2_A8
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // BC7
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 0},                                                                                             // (31)
  {GL_RGBA4,                               GL_BGRA,           GL_UNSIGNED_SHORT_4_4_4_4_REV,     {SwR, SwG, SwB, Sw1}, 0, 0},    // B4G4R4X4
  {GL_RGBA4,                               GL_BGRA,           GL_UNSIGNED_SHORT_4_4_4_4_REV,     {SwR, SwG, SwB, SwA}, 0, 0},    // B4G4R4A4
  {GL_RGB5_A1,                             GL_BGRA,           GL_UNSIGNED_SHORT_1_5_5_5_REV,     {SwR, SwG, SwB, Sw1}, 0, 0},    // B5G5R5X1
  {GL_RGB5_A1,                             GL_BGRA,           GL_UNSIGNED_SHORT_1_5_5_5_REV,     {SwR, SwG, SwB, SwA}, 0, 0},    // B5G5R5A1
  {GL_RGB565,                              GL_RGB,            GL_UNSIGNED_SHORT_5_6_5,           {SwR, SwG, SwB, SwA}, 0, 0},    // B5G6R5
  {GL_RGB8,                                GL_BGR,            GL_UNSIGNED_BYTE,                  {SwR, SwG, SwB, SwA}, 0, 0},    // B8G8R8
  {GL_RGBA8,                               GL_BGRA,           GL_UNSIGNED_INT_8_8_8_8_REV,       {SwR, SwG, SwB, Sw1}, 1, 0},    // B8G8R8X8
  {GL_RGBA8,                               GL_RGBA,           GL_UNSIGNED_BYTE,                  {SwR, SwG, SwB, Sw1}, 1, 0},    // R8G8B8X8
  {GL_RGB10_A2,                            GL_RGBA,           GL_UNSIGNED_INT_2_10_10_10_REV,    {SwR, SwG, SwB, SwA}, 1, 0},    // R10G10B10A2
  {GL_DEPTH_COMPONENT16,                   GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,                {SwR, SwG, SwB, SwA}, 0, 1},    // D16
  {GL_DEPTH_COMPONENT24,                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,                  {SwR, SwG, SwB, SwA}, 0, 1},    // D24X8
  {GL_DEPTH24_STENCIL8,                    GL_DEPTH_STENCIL,  GL_UNSIGNED_INT_24_8,              {SwR, SwG, SwB, SwA}, 0, 1},    // D24S8
  {GL_DEPTH_COMPONENT32F,                  GL_DEPTH_COMPONENT, GL_FLOAT,                         {SwR, SwG, SwB, SwA}, 0, 1},    // D32
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 0, 1},                                                                                             // RAWZ
  {GL_DEPTH24_STENCIL8,                    GL_DEPTH_STENCIL,  GL_UNSIGNED_INT_24_8,              {SwR, SwG, SwB, SwA}, 0, 1},    // INTZ
  {GL_DEPTH_COMPONENT24,                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,                  {SwR, SwG, SwB, SwA}, 0, 1},    // DF24
  {0, 0, 0, {SwR, SwG, SwB, SwA}, 1, 0},                                                                                             // NULL
};
// clang-format on
static_assert(sizeof(GlFormats) / sizeof(GlFormats[0]) == IMAGE_ALL_TYPES);

// The cast to unsigned covers both ends of the range with one comparison: -1 becomes a huge
// number, fails the test and selects IMAGE_NONE, just as a type past the end does. Callers thus
// get a valid reference for whatever number they pass, and it stays valid because the table is
// constant static data. They have to look at internal to learn whether the format exists.
const GlFormat &GlFormatOf(Int type) { return GlFormats[UInt(type) < IMAGE_ALL_TYPES ? type : IMAGE_NONE]; }

// Works by elimination: each test refuses one kind of combination, and what passes them all is
// usable. The order matters in places, since the NULL type has to be answered before the test for
// an internal format, which its row would fail. As an example, F32 with 4 samples passes as
// IMAGE_RT if maxSamples is at least 4, but is refused as IMAGE_MODE_CUBE_RT by the last test.
Bool GlFormatUsable(IMAGE_MODE mode, IMAGE_TYPE type, Int samples) {
  const GlFormat &row = GlFormatOf(type);
  // Single-sampled is 1, so 0 is refused like a negative count. This stands before the NULL case
  // so that a target without memory obeys the device's limit too: with maxSamples 4, a request for
  // 8 fails for every type.
  if (samples < 1 || samples > GlDev.caps.maxSamples) return false;
  // NULL: a colour target that is never stored; its framebuffers draw depth only.
  if (type == IMAGE_NULL) return mode == IMAGE_RT;
  // Stops types without a GL format, among them those outside the enumeration, which GlFormatOf
  // turned into IMAGE_NONE. The raw type is used again in the next test, so out-of-range values
  // must not get past this line.
  if (!row.internal) return false;
  // S3TC compression is an extension and not part of core GL 3.3, so a filled row for BC1 to BC3
  // does not prove that the driver takes it.
  if (ImageTypeRow(type).compressed && !GlDev.caps.s3tc) return false;
  // Comparing for equality refuses both mismatches at once: a depth row in a mode that is not for
  // depth, and a colour row in a mode that is. Bool makes the Byte flag comparable with the result
  // of ImageModeDepth.
  if (Bool(row.depth) != ImageModeDepth(mode)) return false;
  // Only the colour targets, flat or cube, count here; the depth modes were settled by the
  // comparison above and need no renderable flag.
  Bool target = mode == IMAGE_RT || mode == IMAGE_MODE_CUBE_RT;
  // A format may be fine for sampling and still be refused as a target. Swizzles act on texture
  // reads and not on drawing: rendering into the A8 row would store the shader's red output, while
  // sampling returns that byte as alpha.
  if (target && !row.renderable) return false;
  // Multi-sampled: colour targets and depth-stencils, sampleable (sampler2DMS) or not.
  if (samples > 1 && mode != IMAGE_RT && mode != IMAGE_MODE_DEPTH_SURFACE && mode != IMAGE_MODE_DEPTH_TEXTURE) return false;
  return true;
}
}  // namespace XN
