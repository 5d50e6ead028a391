/*
 * Dirties the GL state of a context that tests share, hands it back, takes it again and compares
 * what it then shows with a newly created context. KeptGlStateOf turns the current context's state
 * into a flat list of floats, so the two snapshots compare index by index. The order matters: the
 * first snapshot is read while the dirtied objects still exist, and the kept context is released
 * before the new one is made. A state takes part in the comparison only if it is read here,
 * through KeptGlReads or the capabilities.
 */
#include "support/KeptGlContext.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlCalls.h"
#include "support/SharedGlPrograms.h"

namespace {
// State read back through glGetFloatv (up to four values each).
constexpr GLenum KeptGlReads[] = {
    GL_VIEWPORT, GL_SCISSOR_BOX, GL_COLOR_CLEAR_VALUE, GL_DEPTH_CLEAR_VALUE, GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB,
    GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA, GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA, GL_BLEND_COLOR,
    GL_COLOR_WRITEMASK, GL_DEPTH_WRITEMASK, GL_DEPTH_FUNC, GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK,
    GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS, GL_STENCIL_BACK_FUNC, GL_STENCIL_BACK_REF,
    GL_STENCIL_BACK_VALUE_MASK, GL_STENCIL_BACK_FAIL, GL_STENCIL_BACK_PASS_DEPTH_FAIL, GL_STENCIL_BACK_PASS_DEPTH_PASS,
    GL_STENCIL_WRITEMASK, GL_STENCIL_BACK_WRITEMASK, GL_POLYGON_OFFSET_FACTOR, GL_POLYGON_OFFSET_UNITS, GL_POLYGON_MODE,
    GL_CULL_FACE_MODE, GL_FRONT_FACE, GL_CLIP_ORIGIN, GL_CLIP_DEPTH_MODE, GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH,
    GL_PACK_SKIP_ROWS, GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_PIXELS, GL_ARRAY_BUFFER_BINDING,
    GL_VERTEX_ARRAY_BINDING, GL_UNIFORM_BUFFER_BINDING, GL_PIXEL_PACK_BUFFER_BINDING, GL_PIXEL_UNPACK_BUFFER_BINDING,
    GL_COPY_READ_BUFFER_BINDING, GL_CURRENT_PROGRAM, GL_DRAW_FRAMEBUFFER_BINDING, GL_READ_FRAMEBUFFER_BINDING,
    GL_ACTIVE_TEXTURE, GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_CUBE_MAP, GL_SAMPLER_BINDING, GL_DRAW_BUFFER,
    GL_READ_BUFFER};
// Both the test's bindings and the snapshot use this unit; being other than 0, it shows a reset
// that clears unit 0 alone.
constexpr GLint KeptGlUnitChanged = 5;

// The state above, the enabled capabilities and unit KeptGlUnitChanged's bindings of the current
// context (unit 0 active afterwards).
std::vector<float> KeptGlStateOf(const XN::GlCalls &gl) {
  std::vector<float> state;
  for (GLint unit : {0, KeptGlUnitChanged}) {
    // Texture and sampler binding queries answer for the active unit, so it is selected before
    // each round of reads.
    gl.ActiveTexture(GL_TEXTURE0 + unit);
    for (GLenum name : KeptGlReads) {
      // Zeroed because many reads write fewer than four values: GL_DEPTH_FUNC fills one and leaves
      // three zeros, which keeps every read four slots wide.
      float values[4] = {};
      gl.GetFloatv(name, values);
      state.insert(state.end(), values, values + 4);
    }
  }
  gl.ActiveTexture(GL_TEXTURE0);
  for (GLenum cap : XNTest::KeptGlCaps) state.push_back(gl.IsEnabled(cap));
  return state;
}
}  // namespace

// A test changes every state the reset covers, bound objects included; the next test sees what a
// new context shows.
TEST(KeptGlContextGl, NextTestSeesTheStateOfANewContext) {
  using namespace XNTest;
  if (!KeptGlContextTake()) GTEST_SKIP() << "no GL context can be created: " << KeptGlContext().error();
  const XN::GlCalls &gl = KeptGlFresh().gl;
  ASSERT_TRUE(KeptGlFresh().loaded);
  XN::UInt buffer = 0, texture = 0, sampler = 0, vao = 0, framebuffer = 0;
  gl.GenBuffers(1, &buffer);
  gl.GenTextures(1, &texture);
  gl.GenSamplers(1, &sampler);
  gl.GenVertexArrays(1, &vao);
  gl.GenFramebuffers(1, &framebuffer);
  for (GLenum cap : KeptGlCaps) gl.Enable(cap);
  // Dithering and multisampling start enabled in a new context, so disabling is what changes them.
  gl.Disable(GL_DITHER);
  gl.Disable(GL_MULTISAMPLE);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_DST_ALPHA, GL_ONE_MINUS_SRC_COLOR);
  gl.BlendEquation(GL_MAX);
  gl.BlendColor(0.5f, 0.25f, 1, 0.75f);
  gl.ColorMaski(0, GL_FALSE, GL_TRUE, GL_FALSE, GL_FALSE);
  gl.DepthMask(GL_FALSE);
  gl.DepthFunc(GL_GEQUAL);
  // Front and back get different values, so a reset that restores one face only is seen.
  gl.StencilFuncSeparate(GL_FRONT, GL_EQUAL, 3, 7);
  gl.StencilFuncSeparate(GL_BACK, GL_LESS, 2, 5);
  gl.StencilOpSeparate(GL_FRONT, GL_INCR, GL_DECR, GL_INVERT);
  gl.StencilOpSeparate(GL_BACK, GL_REPLACE, GL_ZERO, GL_INCR_WRAP);
  gl.StencilMask(0x0F);
  gl.PolygonOffset(2, 3);
  gl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  gl.CullFace(GL_FRONT);
  gl.FrontFace(GL_CW);
  gl.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  gl.Viewport(1, 2, 30, 40);
  gl.Scissor(3, 4, 10, 20);
  gl.ClearColor(0.25f, 0.5f, 0.75f, 1);
  gl.ClearDepth(0.5);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, 16);
  gl.PixelStorei(GL_PACK_SKIP_ROWS, 2);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 8);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 32);
  gl.PixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
  gl.BindVertexArray(vao);
  for (GLenum target : {GL_ARRAY_BUFFER, GL_UNIFORM_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER, GL_COPY_READ_BUFFER})
    gl.BindBuffer(target, buffer);
  for (GLint unit : {0, KeptGlUnitChanged}) {
    gl.ActiveTexture(GL_TEXTURE0 + unit);
    // The first bind makes this a 2D texture for good, which the cube map bind below relies on to
    // fail.
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.BindSampler(unit, sampler);
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl.DrawBuffers(1, std::array<GLenum, 1>{GL_COLOR_ATTACHMENT0}.data());
  // Only the draw binding goes back to 0; the read binding still holds framebuffer.
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.BindTexture(GL_TEXTURE_CUBE_MAP, texture);  // an error left (a 2D texture): the reset clears it
  KeptGlContext().release();

  ASSERT_TRUE(KeptGlContextTake());
  // Checked before the snapshot, whose own calls could record an error.
  EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
  std::vector<float> kept = KeptGlStateOf(gl);
  // Deleting a bound object resets its binding to 0 in the current context, so doing this before
  // the snapshot would hide bindings the reset had missed.
  gl.DeleteFramebuffers(1, &framebuffer);
  gl.DeleteVertexArrays(1, &vao);
  gl.DeleteSamplers(1, &sampler);
  gl.DeleteTextures(1, &texture);
  gl.DeleteBuffers(1, &buffer);
  KeptGlContext().release();

  XN::EglSurfacelessContext made;
  ASSERT_TRUE(made.create(SharedGlObjects())) << made.error();
  std::vector<float> fresh = KeptGlStateOf(gl);
  made.del();
  ASSERT_EQ(kept.size(), fresh.size());
  // To decode an index below the capabilities, divide by four: value 9 is read 2, remainder 1, the
  // green of GL_COLOR_CLEAR_VALUE. The KeptGlReads list runs twice, unit 0 first.
  for (size_t i = 0; i < kept.size(); i++) EXPECT_EQ(kept[i], fresh[i]) << "value " << i << " (four a read, then capabilities)";
}
