/*
 * Tests the render-state cache against GL itself: what a setter stores must show in glGet, a
 * repeated value must cost no GL call, and a reset must issue everything again. GlStates joins the
 * cache to its GL device, and the tests drive it through the same setters the renderer uses. The
 * last two tests go on to pixels, comparing blending with a calculation on the CPU and drawing
 * quads through stencil and depth tests. Calls made straight to GL go unseen by the cache, which
 * the reset test uses on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "gl/GlImageDevice.h"
#include "gl/GlRenderStates.h"
#include "gl/GlStart.h"
#include "support/GlTest.h"

using namespace XN;

namespace {
// The GL state the render-state cache sets, read back with glGet.
std::vector<Int> GlStateSnapshot() {
  // The values go into one flat list in a fixed order, so two snapshots can be compared with ==
  // and a change in any state makes them differ.
  std::vector<Int> s;
  // glGetIntegerv writes as many values as the state has, whatever count says. The buffer of four
  // fits the largest asked for here, a box; count only picks how many are kept.
  auto geti = [&s](GLenum name, Int count = 1) {
    GLint v[4] = {};
    Gl->GetIntegerv(name, v);
    for (Int i = 0; i < count; i++) s.push_back(v[i]);
  };
  for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_LINE_SMOOTH, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL})
    s.push_back(Gl->IsEnabled(cap));
  for (GLenum name : {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA, GL_DEPTH_WRITEMASK, GL_DEPTH_FUNC,
                      GL_CULL_FACE_MODE, GL_FRONT_FACE, GL_STENCIL_FUNC, GL_STENCIL_VALUE_MASK, GL_STENCIL_REF, GL_STENCIL_WRITEMASK,
                      GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS, GL_STENCIL_BACK_PASS_DEPTH_FAIL, GL_STENCIL_BACK_PASS_DEPTH_PASS})
    geti(name);
  // GL may write two values here, for front and back faces; the first is enough because the mode
  // is set for both together.
  geti(GL_POLYGON_MODE, 1);
  geti(GL_SCISSOR_BOX, 4);
  geti(GL_VIEWPORT, 4);
  GLfloat f[4] = {};
  Gl->GetFloatv(GL_BLEND_COLOR, f);
  // Back to the 0 to 255 scale of Color, rounded, so that float noise does not tell two equal
  // colours apart.
  for (GLfloat x : f) s.push_back(Int(x * 255 + 0.5f));
  Gl->GetFloatv(GL_POLYGON_OFFSET_FACTOR, f);
  Gl->GetFloatv(GL_POLYGON_OFFSET_UNITS, f + 1);
  // Scaled before the cut to an integer: a slope of -0.0036 would otherwise become 0 and look like
  // no bias.
  s.push_back(Int(f[0] * 1e4f));
  s.push_back(Int(f[1]));
  for (GLuint target = 0; target < 4; target++) {
    GLboolean m[4] = {};
    Gl->GetBooleani_v(GL_COLOR_WRITEMASK, target, m);
    // One number per target, red in bit 0 to alpha in bit 3, the layout colorWrite takes. The mask
    // is asked for by index because each target has its own.
    s.push_back(m[0] | m[1] << 1 | m[2] << 2 | m[3] << 3);
  }
  return s;
}

Int Enabled(GLenum cap) { return Gl->IsEnabled(cap); }
Int Integer(GLenum name) {
  // Four values of room although one is returned, since states such as GL_POLYGON_MODE may write
  // more than one.
  GLint v[4] = {};
  Gl->GetIntegerv(name, v);
  return v[0];
}

// Makes a w x h RGBA8 target with a D24S8 depth-stencil buffer on device and binds their
// framebuffer; color and depth stay null when they cannot be made.
void BindTargetWithStencil(GlImageDevice &device, Int w, Int h, ImageHw *&color, ImageHw *&depth) {
  color = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(w, h, 1), 1, 1);
  depth = device.create(IMAGE_MODE_DEPTH_SURFACE, IMAGE_D24S8, VecI(w, h, 1), 1, 1);
  // Leaves the earlier framebuffer bound, and one of the two images may exist, so callers assert
  // both before drawing. The images belong to the caller, who releases them.
  if (!color || !depth) return;
  GlAttachments set;
  set.color[0] = device.attachment(*color);
  set.depth = device.attachment(*depth);
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(set));
}

// The display's cache with the GL device behind it.
struct GlStates : RenderStates {
  GlRenderStates gl;
  // The base class keeps a pointer to the member gl, so a GlStates must not be copied: the copy
  // would go on using the device of the original.
  GlStates() { device = &gl; }
};

// Stands for a screen half the size of the target, so a clip rectangle that skipped the conversion
// would show: (2, 3)-(10, 8) becomes (4, 6)-(20, 16).
RectI HalfScreen(const Rect &r) { return RectI{{Int(r.min.x * 2), Int(r.min.y * 2)}, {Int(r.max.x * 2), Int(r.max.y * 2)}}; }
}  // namespace

using GlRenderStatesTest = XNTest::GlTest;

// The cases share one cache and run in the order they are added, and several build on the state
// the one before left, such as those for the depth lock, the clip and the sampler bias. A case
// moved or put in between can change what later ones see.
TEST_F(GlRenderStatesTest, EverySetterSetsGlOnceAndSkipsRepeats) {
  // A target with stencil bits: GL clamps the reference it reports to them.
  GlImageDevice device;
  ImageHw *color = nullptr, *depth = nullptr;
  BindTargetWithStencil(device, 64, 32, color, depth);
  ASSERT_TRUE(color && depth);
  GlStates states;
  // Conversion and target size are set before any clip: the first turns the rectangle into pixels,
  // the second decides whether it covers the whole target.
  states.screenToTargetPixels = HalfScreen;
  states.targetSize = {64, 32};
  states.resetStates();
  const Rect inner{{2, 3}, {10, 8}}, whole{{0, 0}, {32, 16}}, empty{{5, 5}, {5, 9}};
  struct Case {
    std::string name;
    std::function<void()> set;
    std::function<void()> check;
  };
  std::vector<Case> cases;
  // The lambdas run after the loop has ended, so they take mode by value; states outlives them and
  // is taken by reference.
  for (Int mode = 0; mode < ALPHA_NUM; mode++)
    cases.push_back({"alpha " + std::to_string(mode), [&states, mode] { states.alpha(Byte(mode)); },
                     [mode] { EXPECT_EQ(Enabled(GL_BLEND), mode != ALPHA_NONE); }});
  // For the alpha channel GL_CONSTANT_COLOR means the constant's alpha, so this one factor serves
  // as the blend factor there.
  cases.push_back({"alpha blend factors", [&states] { states.alpha(ALPHA_BLEND_FACTOR); }, [] {
                     EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
                     EXPECT_EQ(Integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
                     EXPECT_EQ(Integer(GL_BLEND_SRC_ALPHA), GL_CONSTANT_COLOR);
                     EXPECT_EQ(Integer(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
                   }});
  // Without a separate pair, alpha must take the colour factors and not keep the ones the case
  // before set.
  cases.push_back({"alpha mul (no separate alpha)", [&states] { states.alpha(ALPHA_MUL); }, [] {
                     EXPECT_EQ(Integer(GL_BLEND_SRC_ALPHA), GL_DST_COLOR);
                     EXPECT_EQ(Integer(GL_BLEND_DST_ALPHA), GL_ZERO);
                   }});
  // The check asks the cache instead of GL: the number is remembered, and setting it again must
  // still call nothing.
  cases.push_back({"alpha 16 stored only", [&states] { states.alpha(16); }, [&states] { EXPECT_EQ(states.alphaMode, 16); }});
  for (Int mode = 1; mode <= 10; mode++)
    cases.push_back({"stencil " + std::to_string(mode), [&states, mode] { states.stencil(Byte(mode)); }, [mode] {
                       EXPECT_TRUE(Enabled(GL_STENCIL_TEST));
                       // Indexed by mode; entry 0 only fills the place, as the loop starts at 1.
                       const GLint masks[] = {0, 0x7FFFFFFF, 128, 64, 64, 32, 32, 31, 31, 31, 31};
                       EXPECT_EQ(Integer(GL_STENCIL_VALUE_MASK), masks[mode]);
                       // Modes 2, 4, 6 and 8 compare with what is stored; the odd modes and 10 let
                       // every pixel through the stencil test.
                       EXPECT_EQ(Integer(GL_STENCIL_FUNC), mode % 2 == 0 && mode <= 8 ? GL_EQUAL : GL_ALWAYS);
                       // Modes 9 and 10 count in opposite directions on front and back faces, 9
                       // where the depth test fails and 10 where it passes. The two faces of a
                       // volume cancel out where both are counted, so each side has to be checked.
                       if (mode == 9) {
                         EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_INCR);
                         EXPECT_EQ(Integer(GL_STENCIL_BACK_PASS_DEPTH_FAIL), GL_DECR);
                       }
                       if (mode == 10) {
                         EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_PASS), GL_DECR);
                         EXPECT_EQ(Integer(GL_STENCIL_BACK_PASS_DEPTH_PASS), GL_INCR);
                       }
                     }});
  cases.push_back({"stencil off", [&states] { states.stencil(0); }, [] { EXPECT_FALSE(Enabled(GL_STENCIL_TEST)); }});
  cases.push_back({"stencil ref", [&states] { states.stencilRef(7); }, [] { EXPECT_EQ(Integer(GL_STENCIL_REF), 7); }});
  // Mode 0 must switch the offset off, while the others enable it with their own slope.
  for (Int mode = 0; mode <= 3; mode++)
    cases.push_back({"depth bias " + std::to_string(mode), [&states, mode] { states.depthBias(Byte(mode)); }, [mode] {
                       GLfloat factor = 0;
                       Gl->GetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
                       const GLfloat slopes[] = {0, 2.0f, -1.0f, -0.0036f};
                       EXPECT_FLOAT_EQ(factor, slopes[mode]);
                       EXPECT_EQ(Enabled(GL_POLYGON_OFFSET_FILL), mode != 0);
                     }});
  cases.push_back({"depth bias 4 stored only", [&states] { states.depthBias(4); }, [&states] { EXPECT_EQ(states.depthBiasMode, 4); }});
  // The converted rectangle (4, 6)-(20, 16) reaches GL as a corner and a size: 4, 6, 16, 10.
  cases.push_back({"clip inside", [&states, &inner] { states.clip(&inner); }, [] {
                     EXPECT_TRUE(Enabled(GL_SCISSOR_TEST));
                     GLint box[4] = {};
                     Gl->GetIntegerv(GL_SCISSOR_BOX, box);
                     EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{4, 6, 16, 10}));
                   }});
  // (0, 0)-(32, 16) converts to the full 64 x 32, where a scissor would cut nothing, so the test
  // is switched off.
  cases.push_back({"clip whole target", [&states, &whole] { states.clip(&whole); }, [] { EXPECT_FALSE(Enabled(GL_SCISSOR_TEST)); }});
  // An empty clip must hide everything, so the scissor stays on with a box of no size just past
  // the 64 x 32 target; switching it off would draw everywhere.
  cases.push_back({"clip empty", [&states, &empty] { states.clip(&empty); }, [] {
                     EXPECT_TRUE(Enabled(GL_SCISSOR_TEST));
                     GLint box[4] = {};
                     Gl->GetIntegerv(GL_SCISSOR_BOX, box);
                     EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{65, 33, 0, 0}));
                   }});
  // The empty clip of the case before is still set here, yet forbidding clips has to switch the
  // scissor off.
  cases.push_back({"clip disallowed", [&states] { states.clipAllow(false); }, [] { EXPECT_FALSE(Enabled(GL_SCISSOR_TEST)); }});
  cases.push_back({"clip off", [&states] { states.clip(nullptr); }, [] { EXPECT_FALSE(Enabled(GL_SCISSOR_TEST)); }});
  cases.push_back({"depth on", [&states] { states.depth(true); }, [] { EXPECT_TRUE(Enabled(GL_DEPTH_TEST)); }});
  // The lock overrides depth(): the next case asks for the test and GL must keep it off, until
  // depthUnlock lets a request through again.
  cases.push_back({"depth locked off", [&states] { states.depthLock(false); }, [] { EXPECT_FALSE(Enabled(GL_DEPTH_TEST)); }});
  cases.push_back({"depth under the lock", [&states] { states.depth(true); }, [] { EXPECT_FALSE(Enabled(GL_DEPTH_TEST)); }});
  cases.push_back({"depth unlocked", [&states] { states.depthUnlock(), states.depth(true); }, [] { EXPECT_TRUE(Enabled(GL_DEPTH_TEST)); }});
  // The numbers are Direct3D's comparison codes, in which 4 is LESSEQUAL and 5 is GREATER.
  cases.push_back({"depth func greater", [&states] { states.depthFunc(5); }, [] { EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_GREATER); }});
  cases.push_back({"depth write off", [&states] { states.depthWrite(false); }, [] { EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_FALSE); }});
  // 0x5 is red and blue. The read-back names target 1, because a query without an index would
  // answer for target 0.
  cases.push_back({"colour write 1", [&states] { states.colorWrite(0x5, 1); }, [] {
                     GLboolean m[4] = {};
                     Gl->GetBooleani_v(GL_COLOR_WRITEMASK, 1, m);
                     EXPECT_EQ(m[0] | m[1] << 1 | m[2] << 2 | m[3] << 3, 0x5);
                   }});
  cases.push_back({"wire", [&states] { states.wire(true); }, [] { EXPECT_EQ(Integer(GL_POLYGON_MODE), GL_LINE); }});
  cases.push_back({"cull", [&states] { states.cull(true); }, [] {
                     EXPECT_TRUE(Enabled(GL_CULL_FACE));
                     EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
                     EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
                   }});
  cases.push_back({"line smooth", [&states] { states.lineSmooth(true); }, [] { EXPECT_TRUE(Enabled(GL_LINE_SMOOTH)); }});
  // The corners (1, 2) and (9, 7) become an origin and a size, 8 wide and 5 high.
  cases.push_back({"viewport", [&states] { states.viewportSet(RectI{{1, 2}, {9, 7}}); }, [] {
                     GLint v[4] = {};
                     Gl->GetIntegerv(GL_VIEWPORT, v);
                     EXPECT_EQ(std::vector<GLint>(v, v + 4), (std::vector<GLint>{1, 2, 8, 5}));
                   }});
  cases.push_back({"blend factor", [&states] { states.alphaFactor(Color(255, 0, 51, 102)); }, [] {
                     GLfloat c[4] = {};
                     Gl->GetFloatv(GL_BLEND_COLOR, c);
                     EXPECT_FLOAT_EQ(c[0], 1.0f);
                     EXPECT_FLOAT_EQ(c[2], 0.2f);
                   }});
  // Builds the description a preset should lead to and compares the name the sampler cache gives
  // for it with the one bound. This works because equal descriptions share one sampler object. The
  // query answers for the active texture unit.
  auto bound_sampler = [](Bool linear_clamp, Flt bias) {
    GlSamplerDesc desc;
    if (linear_clamp) desc.wrap[0] = desc.wrap[1] = desc.wrap[2] = GL_CLAMP_TO_EDGE;
    desc.anisotropy = linear_clamp ? 1 : std::min(8.0f, GlDev.caps.maxAnisotropy);
    desc.lodBias = bias;
    EXPECT_EQ(Integer(GL_SAMPLER_BINDING), Int(GlDev.samplers.get(desc)));
  };
  cases.push_back({"sampler default", [&states] { states.samplerDefault(); }, [&] { bound_sampler(false, 0); }});
  cases.push_back({"sampler linear clamp", [&states] { states.samplerLinearClamp(); }, [&] { bound_sampler(true, 0); }});
  // The bias belongs to sampler 0 and not to a preset: set under linear clamp, it must survive the
  // change to the default preset in the next case, and go only when it is set back to 0.
  cases.push_back({"sampler 0 LOD bias", [&states] { states.samplerLodBias(-0.75f); }, [&] { bound_sampler(true, -0.75f); }});
  cases.push_back({"biased default preset", [&states] { states.samplerDefault(); }, [&] { bound_sampler(false, -0.75f); }});
  cases.push_back({"sampler 0 LOD bias off", [&states] { states.samplerLodBias(0); }, [&] { bound_sampler(false, 0); }});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    c.check();
    // Created after the check, whose own glGet calls would otherwise be counted.
    GlCounter counter;
    c.set();
    EXPECT_EQ(counter.total(), 0) << "a repeated value called GL";
  }
  device.release(color);
  device.release(depth);
}

// Intel counts only as a whole word, in upper or lower case: "Intel(R)" and "intel" match, while
// "Intelligent" and "NotIntel" have letters attached and do not. An empty name is not Intel
// either.
TEST_F(GlRenderStatesTest, IntelAdaptersNeverSmoothLines) {
  struct Case {
    const char *renderer;
    Bool notIntel;
  } cases[] = {{"Intel(R) UHD Graphics 620", false}, {"Mesa intel HD", false}, {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
               {"Intelligent GPU", true}, {"NotIntel", true}, {"", true}};
  for (const Case &c : cases) {
    GlStates states;
    states.detectGpuVendor(c.renderer);
    EXPECT_EQ(states.notIntel, c.notIntel) << c.renderer;
  }
  GlStates states;
  states.detectGpuVendor("Intel HD");
  // The cache records the request in lineSmoothOn, but GL is left alone.
  EXPECT_FALSE(states.lineSmooth(true));
  EXPECT_TRUE(states.lineSmoothOn);
  EXPECT_FALSE(Enabled(GL_LINE_SMOOTH));
}

TEST_F(GlRenderStatesTest, ResetRestoresEveryState) {
  GlStates states;
  states.targetSize = {64, 32};
  states.resetStates();
  states.alpha(ALPHA_ADD_FACTOR);
  states.alphaFactor(Color(1, 2, 3, 4));
  states.depthBias(2);
  const Rect inner{{2, 3}, {10, 8}};
  states.clip(&inner);
  states.colorWrite(0x3, 2);
  states.cull(true);
  states.depth(true);
  states.depthFunc(7);
  states.depthWrite(false);
  states.wire(true);
  states.stencil(9);
  states.stencilRef(5);
  states.viewportSet(RectI{{3, 4}, {20, 30}});
  // Taken from GL after the setters ran, so the comparison below needs no table of expected
  // values, and a value GL clamps does not matter.
  std::vector<Int> before = GlStateSnapshot();
  // What a new device starts with.
  Gl->Disable(GL_BLEND);
  // These calls go round the cache, which still holds the values set above. A reset that skipped
  // them as repeats would leave GL as it is here.
  Gl->Disable(GL_SCISSOR_TEST);
  Gl->Disable(GL_CULL_FACE);
  Gl->Disable(GL_DEPTH_TEST);
  Gl->Disable(GL_STENCIL_TEST);
  Gl->Disable(GL_POLYGON_OFFSET_FILL);
  Gl->DepthMask(GL_TRUE);
  Gl->PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  Gl->ColorMaski(2, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  Gl->Viewport(0, 0, 1, 1);
  Gl->Scissor(0, 0, 1, 1);
  Gl->StencilFuncSeparate(GL_FRONT_AND_BACK, GL_NEVER, 0, 1);
  // Makes sure the changes show in the snapshot; otherwise the last comparison would prove
  // nothing.
  ASSERT_NE(GlStateSnapshot(), before);
  states.resetStates();
  EXPECT_EQ(GlStateSnapshot(), before);
}

namespace {
// Direct3D's blend factors, as the blend modes name them.
enum D3DBlend { B_ZERO, B_ONE, B_SA, B_ISA, B_IDA, B_DC, B_IDC, B_ISC, B_BF, B_IBF, B_OFF };
// Gives one factor for one channel. The colour factors index by channel, so at channel 3 they
// yield alpha, as GL does. With a source alpha of 0.6, B_SA is 0.6 and B_ISA 0.4 on every channel.
// B_OFF is no factor: the caller puts the colour pair in its place first.
Flt BlendFactor(D3DBlend b, Int channel, const Flt *s, const Flt *d, const Flt *c) {
  switch (b) {
    case B_ZERO: return 0;
    case B_ONE: return 1;
    case B_SA: return s[3];
    case B_ISA: return 1 - s[3];
    case B_IDA: return 1 - d[3];
    case B_DC: return d[channel];
    case B_IDC: return 1 - d[channel];
    case B_ISC: return 1 - s[channel];
    case B_BF: return c[channel];
    case B_IBF: return 1 - c[channel];
    default: return 0;
  }
}
}  // namespace

TEST_F(GlRenderStatesTest, EveryAlphaModeBlendsByItsFactors) {
  // The modes' colour and separate alpha factor pairs (B_OFF: alpha uses the colour pair).
  const D3DBlend rows[ALPHA_NUM][4] = {
      {B_OFF, B_OFF, B_OFF, B_OFF}, {B_SA, B_ISA, B_IDA, B_ONE}, {B_SA, B_ISA, B_ZERO, B_ISA}, {B_ONE, B_ONE, B_OFF, B_OFF},
      {B_DC, B_ZERO, B_OFF, B_OFF}, {B_ONE, B_ISA, B_IDA, B_ONE}, {B_SA, B_ONE, B_ZERO, B_ONE}, {B_ONE, B_ONE, B_ZERO, B_ONE},
      {B_SA, B_ISA, B_BF, B_ISA},   {B_ONE, B_ONE, B_BF, B_ONE}, {B_SA, B_ZERO, B_ONE, B_ZERO}, {B_BF, B_IBF, B_OFF, B_OFF},
      {B_ONE, B_ZERO, B_ONE, B_ONE}, {B_IDC, B_ZERO, B_OFF, B_OFF}, {B_BF, B_ISC, B_OFF, B_OFF}, {B_BF, B_ISC, B_ZERO, B_ISA},
  };
  // Must equal the constants in the fragment shader below, since the expected colours are worked
  // out from these.
  const Flt src[4] = {0.8f, 0.4f, 0.2f, 0.6f};
  const Byte dst_bytes[4] = {51, 153, 102, 128};
  // As fractions 0.2, 0.4, 0.6 and 0.8: different in each channel, so a factor taken from the
  // wrong one shows.
  const Color factor(51, 102, 153, 204);
  Flt dst[4], constant[4] = {factor.r / 255.0f, factor.g / 255.0f, factor.b / 255.0f, factor.a / 255.0f};
  for (Int i = 0; i < 4; i++) dst[i] = dst_bytes[i] / 255.0f;

  GlImageDevice device;
  ImageHw *target = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(2, 2, 1), 1, 1);
  ASSERT_NE(target, nullptr);
  GlAttachments set;
  set.color[0] = device.attachment(*target);
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(set));
  GlProgram program;
  this->program(program, "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.8, 0.4, 0.2, 0.6); }\n");
  GlBuffer quad;
  ASSERT_TRUE(quad.create(GPU_BUFFER_VERTEX, sizeof(XNTest::FullQuad), XNTest::FullQuad));
  GlStates states;
  states.resetStates();
  states.viewportSet(RectI{{0, 0}, {2, 2}});
  states.alphaFactor(factor);
  Gl->UseProgram(program.glName());
  for (Int mode = 0; mode < ALPHA_NUM; mode++) {
    // Every mode starts from the same state and a freshly cleared target, so nothing blended by
    // the mode before carries over.
    states.alpha(ALPHA_NONE);
    Gl->ClearColor(dst[0], dst[1], dst[2], dst[3]);
    Gl->Clear(GL_COLOR_BUFFER_BIT);
    states.alpha(Byte(mode));
    drawTriangles(quad, 6);
    std::vector<Byte> got = readPixels(1, 1);
    for (Int ch = 0; ch < 4; ch++) {
      Flt expect = src[ch];
      if (mode != ALPHA_NONE) {
        Bool separate = ch == 3 && rows[mode][2] != B_OFF;
        D3DBlend fs = separate ? rows[mode][2] : rows[mode][0], fd = separate ? rows[mode][3] : rows[mode][1];
        // Mode 1 on red: 0.8 * 0.6 + 0.2 * 0.4 = 0.56, stored as 143. Its alpha has its own pair:
        // 0.6 * (1 - 0.502) + 0.502 * 1 = 0.80, stored as 204.
        expect = src[ch] * BlendFactor(fs, ch, src, dst, constant) + dst[ch] * BlendFactor(fd, ch, src, dst, constant);
      }
      // Clamped as an RGBA8 target does it: in mode 3 alpha adds up to 0.6 + 0.502 and must end at
      // 255. The tolerance of 1 allows for rounding in GL.
      Int want = Int(std::min(std::max(expect, 0.0f), 1.0f) * 255 + 0.5f);
      EXPECT_NEAR(got[ch], want, 1) << "mode " << mode << " channel " << ch;
    }
  }
  device.release(target);
}

TEST_F(GlRenderStatesTest, StencilMarksAndDepthFunctionsDecidePixels) {
  GlImageDevice device;
  ImageHw *color = nullptr, *depth = nullptr;
  BindTargetWithStencil(device, 4, 2, color, depth);
  ASSERT_TRUE(color && depth);
  // Vertices (x, y, depth, unused); the pixel shader writes its depth as red.
  GlProgram program;
  ASSERT_TRUE(program.create("#version 330 core\nlayout(location = 0) in vec2 pos;\nlayout(location = 1) in vec2 z;\n"
                             "void main() { gl_Position = vec4(pos, z.x, 1.0); }\n",
                             "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(gl_FragCoord.z, 0.0, 0.0, 1.0); }\n"))
      << program.log();
  // Two triangles over the full height between x0 and x1, four floats per vertex. The depth
  // arrives unchanged: 0.6 is expected as red 153. With GL's default clip range of -1 to 1 it
  // would come out as 0.8, or 204, so the tests count on a range of 0 to 1.
  auto quad = [](Flt x0, Flt x1, Flt z) {
    return std::vector<float>{x0, 1, z, 0, x1, 1, z, 0, x0, -1, z, 0, x0, -1, z, 0, x1, 1, z, 0, x1, -1, z, 0};
  };
  auto draw = [this](const std::vector<float> &vertices) {
    GlBuffer buffer;
    // A failed ASSERT leaves only this lambda; the test goes on, without that quad.
    ASSERT_TRUE(buffer.create(GPU_BUFFER_VERTEX, Long(vertices.size() * sizeof(float)), vertices.data()));
    drawTriangles(buffer, 6);
  };
  auto reds = [this] {
    // One row of four RGBA pixels, of which every fourth byte is red; the left half of the target
    // is the first two numbers.
    std::vector<Byte> p = readPixels(4, 1);
    return std::vector<Int>{p[0], p[4], p[8], p[12]};
  };
  GlStates states;
  states.targetSize = {4, 2};
  states.resetStates();
  states.alpha(ALPHA_NONE);
  states.viewportSet(RectI{{0, 0}, {4, 2}});
  Gl->UseProgram(program.glName());

  // Stencil mode 3 marks the left half without drawing; mode 4 then draws only marked pixels.
  states.stencil(1);
  Gl->ClearColor(0, 0, 0, 1);
  // glClear obeys the write masks, so the stencil mode chosen before it matters for clearing the
  // marks, just as the colour and depth masks do for theirs.
  Gl->Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  states.depth(false);
  // Both modes look only at bit 64, so the reference has to contain it: mode 3 writes it and mode
  // 4 compares with it.
  states.stencilRef(64);
  states.stencil(3);
  states.colorWrite(0, 0);
  draw(quad(-1, 0, 0.2f));
  // Colour writing has to come back before the second quad, which would otherwise pass the stencil
  // test and still leave no trace.
  states.colorWrite(0x0F, 0);
  states.stencil(4);
  draw(quad(-1, 1, 0.6f));
  EXPECT_EQ(reds(), (std::vector<Int>{153, 153, 0, 0}));

  // Overlapping quads: a farther one stays hidden under LESSEQUAL and shows under GREATER.
  states.stencil(0);
  Gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear above set depth to 1, GL's default, so the quad at 0.4 passes everywhere. The one at
  // 0.8 then fails LESSEQUAL against 0.4 and changes nothing.
  states.depth(true);
  states.depthFunc(4);
  draw(quad(-1, 1, 0.4f));
  draw(quad(-1, 0, 0.8f));
  EXPECT_EQ(reds(), (std::vector<Int>{102, 102, 102, 102}));
  states.depthFunc(5);
  // The stored depth is still 0.4, so 0.8 now passes on the left half: 0.8 * 255 = 204, next to
  // the 102 that stays on the right.
  draw(quad(-1, 0, 0.8f));
  EXPECT_EQ(reds(), (std::vector<Int>{204, 204, 102, 102}));
  device.release(color);
  device.release(depth);
}
