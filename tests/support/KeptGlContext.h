#pragma once
// The GL context the GL test fixtures (support/GlTest.h) draw on: one per process, kept from one
// test to the next and sharing the objects of the process's shared context
// (support/SharedGlPrograms.h). A new context on llvmpipe, with the driver code it compiles again
// for each context, was about a sixth of a GL test's processor time.
//
// KeptGlContextTake makes it current (creating it at the first call) and puts back every state
// of a fresh context that the GL table (gl/GlFunctions.h) can change: capabilities, blending,
// depth, stencil, rasteriser, viewport and scissor box, clear values, pixel store, bound buffers,
// vertex array, textures, samplers, program and framebuffers, clip control, and the error flag.
// So each test starts from what a fresh context gives it; the fixture releases the context at its
// end. Objects a test leaves are its own business, as they were on shared objects before.
#include <iterator>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlCalls.h"
#include "support/SharedGlPrograms.h"

namespace XNTest {
// The kept context (empty until the first KeptGlContextTake succeeds); kept to the end of the
// process, as the shared context is.
inline XN::EglSurfacelessContext &KeptGlContext() {
  static auto *context = new XN::EglSurfacelessContext;
  return *context;
}

// Capabilities of a GL 3.3 core context put back as a fresh context has them.
inline constexpr GLenum KeptGlCaps[] = {
    GL_BLEND, GL_CLIP_DISTANCE0, GL_CLIP_DISTANCE1, GL_CLIP_DISTANCE2, GL_CLIP_DISTANCE3, GL_CLIP_DISTANCE4,
    GL_CLIP_DISTANCE5, GL_CLIP_DISTANCE6, GL_CLIP_DISTANCE7, GL_COLOR_LOGIC_OP, GL_CULL_FACE, GL_DEPTH_CLAMP,
    GL_DEPTH_TEST, GL_DITHER, GL_FRAMEBUFFER_SRGB, GL_LINE_SMOOTH, GL_MULTISAMPLE, GL_POLYGON_OFFSET_FILL,
    GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT, GL_POLYGON_SMOOTH, GL_PRIMITIVE_RESTART, GL_PROGRAM_POINT_SIZE,
    GL_RASTERIZER_DISCARD, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_ALPHA_TO_ONE, GL_SAMPLE_COVERAGE, GL_SAMPLE_MASK,
    GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_CUBE_MAP_SEAMLESS, GL_DEBUG_OUTPUT, GL_DEBUG_OUTPUT_SYNCHRONOUS};

// The state of the kept context as it was made, that the reset puts back.
struct KeptGlFreshState {
  XN::GlCalls gl;  // the context's entry points, for the reset (before GlStart loads its own)
  XN::Bool loaded = false;
  GLint viewport[4] = {}, scissor[4] = {}, drawBuffer = GL_NONE, readBuffer = GL_NONE, stencilMask = 0, stencilWriteMask = 0;
  GLint textureUnits = 0, uniformBindings = 0, feedbackBindings = 0, drawBuffers = 0, major = 0;
  XN::Byte enabled[std::size(KeptGlCaps)] = {};
};

inline KeptGlFreshState &KeptGlFresh() {
  static KeptGlFreshState fresh;
  return fresh;
}

// Reads the fresh state of the kept context, current and unused.
inline void KeptGlFreshRead(KeptGlFreshState &fresh) {
  XN::CChar8 *missing = nullptr;
  fresh.loaded = XN::GlLoad(fresh.gl, KeptGlContext().loader(), missing);
  if (!fresh.loaded) return;  // GlStart stops the program with the reason
  const XN::GlCalls &gl = fresh.gl;
  gl.GetIntegerv(GL_VIEWPORT, fresh.viewport);
  gl.GetIntegerv(GL_SCISSOR_BOX, fresh.scissor);
  gl.GetIntegerv(GL_DRAW_BUFFER, &fresh.drawBuffer);
  gl.GetIntegerv(GL_READ_BUFFER, &fresh.readBuffer);
  gl.GetIntegerv(GL_STENCIL_VALUE_MASK, &fresh.stencilMask);  // the stencil bits the driver keeps (Mesa: 0xFF)
  gl.GetIntegerv(GL_STENCIL_WRITEMASK, &fresh.stencilWriteMask);
  gl.GetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &fresh.textureUnits);
  gl.GetIntegerv(GL_MAX_UNIFORM_BUFFER_BINDINGS, &fresh.uniformBindings);
  gl.GetIntegerv(GL_MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS, &fresh.feedbackBindings);
  gl.GetIntegerv(GL_MAX_DRAW_BUFFERS, &fresh.drawBuffers);
  gl.GetIntegerv(GL_MAJOR_VERSION, &fresh.major);
  XN::Int i = 0;
  for (GLenum cap : KeptGlCaps) fresh.enabled[i++] = gl.IsEnabled(cap);
  while (gl.GetError() != GL_NO_ERROR) {
  }
}

// Puts the state of the current kept context back to fresh (see the top).
inline void KeptGlStateReset(const KeptGlFreshState &fresh) {
  const XN::GlCalls &gl = fresh.gl;
  XN::Int i = 0;
  for (GLenum cap : KeptGlCaps) (fresh.enabled[i++] ? gl.Enable : gl.Disable)(cap);
  gl.BlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
  gl.BlendEquation(GL_FUNC_ADD);
  gl.BlendColor(0, 0, 0, 0);
  for (GLint b = 0; b < fresh.drawBuffers; b++) gl.ColorMaski(b, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.DepthMask(GL_TRUE);
  gl.DepthFunc(GL_LESS);
  gl.StencilFuncSeparate(GL_FRONT_AND_BACK, GL_ALWAYS, 0, GLuint(fresh.stencilMask));
  gl.StencilOpSeparate(GL_FRONT_AND_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
  gl.StencilMask(GLuint(fresh.stencilWriteMask));
  gl.PolygonOffset(0, 0);
  gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  gl.CullFace(GL_BACK);
  gl.FrontFace(GL_CCW);
  if (!XN::GlMissing(gl, XN::GL_FN_ClipControl)) gl.ClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  gl.Viewport(fresh.viewport[0], fresh.viewport[1], fresh.viewport[2], fresh.viewport[3]);
  gl.Scissor(fresh.scissor[0], fresh.scissor[1], fresh.scissor[2], fresh.scissor[3]);
  gl.ClearColor(0, 0, 0, 0);
  gl.ClearDepth(1);
  for (GLenum name : {GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST, GL_PACK_ROW_LENGTH, GL_PACK_IMAGE_HEIGHT, GL_PACK_SKIP_ROWS,
                      GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_IMAGES, GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH,
                      GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_IMAGES})
    gl.PixelStorei(name, 0);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Bindings: the vertex array first (the element buffer is its state), indexed bindings before
  // the general ones they also set.
  gl.BindVertexArray(0);
  for (GLint b = 0; b < fresh.uniformBindings; b++) gl.BindBufferBase(GL_UNIFORM_BUFFER, b, 0);
  for (GLint b = 0; b < fresh.feedbackBindings; b++) gl.BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, b, 0);
  for (GLenum target : {GL_ARRAY_BUFFER, GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER,
                        GL_TEXTURE_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER, GL_UNIFORM_BUFFER})
    gl.BindBuffer(target, 0);
  for (GLint unit = 0; unit < fresh.textureUnits; unit++) {
    gl.ActiveTexture(GL_TEXTURE0 + unit);
    for (GLenum target : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_1D_ARRAY, GL_TEXTURE_2D_ARRAY, GL_TEXTURE_RECTANGLE,
                          GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BUFFER, GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_2D_MULTISAMPLE_ARRAY})
      gl.BindTexture(target, 0);
    if (fresh.major >= 4) gl.BindTexture(GL_TEXTURE_CUBE_MAP_ARRAY, 0);
    gl.BindSampler(unit, 0);
  }
  gl.ActiveTexture(GL_TEXTURE0);
  gl.UseProgram(0);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint buffer = GL_NONE;
  gl.GetIntegerv(GL_DRAW_BUFFER, &buffer);
  if (buffer != fresh.drawBuffer) {
    GLenum draw = GLenum(fresh.drawBuffer);
    gl.DrawBuffers(1, &draw);
  }
  gl.GetIntegerv(GL_READ_BUFFER, &buffer);
  if (buffer != fresh.readBuffer) gl.ReadBuffer(GLenum(fresh.readBuffer));
  while (gl.GetError() != GL_NO_ERROR) {
  }
}

// Makes the kept context current with the state of a fresh one, creating it at the first call;
// false when it cannot be created (the reason in KeptGlContext().error()).
inline XN::Bool KeptGlContextTake() {
  XN::EglSurfacelessContext &context = KeptGlContext();
  if (!context.created()) {
    if (!context.create(SharedGlObjects())) return false;
    KeptGlFreshRead(KeptGlFresh());
    return true;
  }
  if (!context.makeCurrent()) return false;
  if (KeptGlFresh().loaded) KeptGlStateReset(KeptGlFresh());
  return true;
}
}  // namespace XNTest
