/*
 * Checks how an OpenGL context is judged and started. Tables of version strings, extension lists
 * and renderer names run through the pure decision functions first, with no context at all. A fake
 * context and loader then drive start-up and function loading down their failure paths, steered by
 * one global that names the entry point to withhold. The last tests run on a live context and look
 * at its clip convention, its error hook and a clear read back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "gl/GlImageDevice.h"
#include "support/ExactText.h"
#include "support/GlTest.h"

using namespace XN;
using XNTest::ExactText;

// From 4.5 on the version alone is enough, 3.3 to 4.4 also need GL_ARB_clip_control, and anything
// older fails even with it. "10.0" passes because the numbers are compared, not the text. A null,
// empty or incomplete string such as "3." is refused.
TEST(GlVersion, VersionAndExtensionTable) {
  CChar8 *const none[] = {"GL_ARB_debug_output"};
  // Clip control stands second, so a count of 1 hides it from the last check.
  CChar8 *const clip[] = {"GL_KHR_debug", "GL_ARB_clip_control"};
  struct Case {
    CChar8 *version;
    Bool clipExtension;
    Bool supported;
  } cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", false, true},
      {"4.6.0 NVIDIA 535.0", false, true},
      {"5.0", false, true},
      {"4.4.0 Build 20", false, false},
      {"4.4.0 Build 20", true, true},
      {"3.3 (Core Profile) Mesa", true, true},
      {"3.3 (Core Profile) Mesa", false, false},
      {"3.2", true, false},
      {"2.1 Mesa", true, false},
      {"10.0", false, true},
      {"", true, false},
      {"x.y", true, false},
      {"3", true, false},
      {"3.", true, false},
      {nullptr, true, false},
  };
  for (const Case &c : cases) {
    CChar8 *const *extensions = c.clipExtension ? clip : none;
    Int count = c.clipExtension ? 2 : 1;
    EXPECT_EQ(GlVersionSupported(c.version, extensions, count), c.supported) << (c.version ? c.version : "null") << " " << c.clipExtension;
  }
  EXPECT_TRUE(GlVersionSupported("3.3", clip, 2));
  EXPECT_FALSE(GlVersionSupported("3.3", clip, 1));  // only the extensions counted are looked at
}

// The extensions field is how many names of the list count as present. Major 3 needs both: {3, 8,
// 1, 1} falls back to one sample, {3, 8, 2, 8} keeps eight. A maximum of 0 still gives 1.
TEST(GlVersion, MultiSamplingNeedsPerSamplePixelStages) {
  CChar8 *const both[] = {"GL_ARB_sample_shading", "GL_ARB_gpu_shader5"};
  struct Case {
    Int major, maxSamples, extensions, usable;
  } cases[] = {
      {4, 8, 0, 8}, {4, 0, 0, 1}, {3, 8, 2, 8}, {3, 8, 1, 1}, {3, 8, 0, 1}, {3, 1, 2, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(GlSamplesUsable(c.major, c.maxSamples, both, c.extensions), c.usable) << c.major << " " << c.maxSamples << " " << c.extensions;
}

// The Radeon row also contains "LLVM" yet keeps 16, so the match must be on "llvmpipe" itself. A
// maximum of 0 is raised to 1, and a null renderer keeps its maximum.
TEST(GlVersion, AnisotropyOffOnlyOnLlvmpipe) {
  struct Case {
    CChar8 *renderer;
    Flt max, usable;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 16, 1}, {"llvmpipe", 8, 1}, {"softpipe", 16, 16},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", 16, 16},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 0, 1}, {nullptr, 4, 4},
  };
  for (const Case &c : cases) EXPECT_EQ(GlAnisotropyUsable(c.renderer, c.max), c.usable) << (c.renderer ? c.renderer : "null");
}

namespace {
// A context whose GL says version 3.2 and has every entry point but the one named missing.
CChar8 *FakeMissing = "";
const GLubyte *APIENTRY FakeGetString(GLenum) { return reinterpret_cast<const GLubyte *>("3.2 Fake"); }
void APIENTRY FakeGetIntegerv(GLenum, GLint *value) { *value = 0; }
void APIENTRY FakeAnything() {}
// The withheld name is tested first, so it wins over the two functions that have fakes of their
// own.
void *FakeLoader(CChar8 *name) {
  if (!std::strcmp(name, FakeMissing)) return nullptr;
  if (!std::strcmp(name, "glGetString")) return reinterpret_cast<void *>(FakeGetString);
  if (!std::strcmp(name, "glGetIntegerv")) return reinterpret_cast<void *>(FakeGetIntegerv);
  return reinterpret_cast<void *>(FakeAnything);
}
struct FakeContext : GlContext {
  Bool makeCurrent() override { return true; }
  void swap() override {}
  Bool swapInterval(Int) override { return true; }
  GlProcLoader loader() const override { return FakeLoader; }
};
}  // namespace

// EXPECT_EXIT runs the start in a child process, so the exit does not end the test run. A missing
// function adds its name on a second line of the message.
TEST(GlVersion, OldContextOrMissingFunctionIsFatal) {
  FakeContext context;
  EXPECT_EXIT(GlStart(context), testing::ExitedWithCode(255), ExactText("OpenGL 3.3 with clip control not found."));
  FakeMissing = "glClear";
  EXPECT_EXIT(GlStart(context), testing::ExitedWithCode(255), ExactText("OpenGL 3.3 with clip control not found.\nglClear"));
  FakeMissing = "";
}

TEST(GlVersion, LoadStubsOptionalFunctionsOnly) {
  FakeMissing = "glDebugMessageCallback";
  GlCalls calls;
  // Starts non-null so that the null expected below proves the load wrote it.
  CChar8 *missing = "x";
  ASSERT_TRUE(GlLoad(calls, FakeLoader, missing));
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(GlMissing(calls, GL_FN_DebugMessageCallback));
  EXPECT_FALSE(GlMissing(calls, GL_FN_ClipControl));
  calls.DebugMessageCallback(nullptr, nullptr);  // the stub does nothing
  FakeMissing = "glDrawArrays";
  // The first load filled this same table and the loader still offers glClear, so finding Clear
  // missing shows that a failed load empties the table.
  EXPECT_FALSE(GlLoad(calls, FakeLoader, missing));
  EXPECT_STREQ(missing, "glDrawArrays");
  EXPECT_TRUE(GlMissing(calls, GL_FN_Clear));  // left empty
  FakeMissing = "";
}

using GlStartTest = XNTest::GlTest;

TEST_F(GlStartTest, ContextIsCoreWithClipControl) {
  EXPECT_TRUE(GlDev.caps.major > 3 || (GlDev.caps.major == 3 && GlDev.caps.minor >= 3)) << GlDev.caps.major << "." << GlDev.caps.minor;
  EXPECT_FALSE(GlMissing(*Gl, GL_FN_ClipControl));
  // GL itself starts with a lower-left origin and a depth range of -1 to 1, so the values expected
  // here must have been set.
  GLint origin = 0, depth = 0;
  Gl->GetIntegerv(GL_CLIP_ORIGIN, &origin);
  Gl->GetIntegerv(GL_CLIP_DEPTH_MODE, &depth);
  EXPECT_EQ(origin, GL_UPPER_LEFT);
  EXPECT_EQ(depth, GL_ZERO_TO_ONE);
  EXPECT_GE(GlDev.caps.maxTexSize, 2048);
  EXPECT_GT(GlDev.caps.renderer.length(), 0);
}

namespace {
Int HookedErrors = 0;
void CountError(CChar8 *) { HookedErrors++; }
}  // namespace

TEST_F(GlStartTest, GlErrorsReachTheHook) {
  if (!GlDev.caps.debugOutput) GTEST_SKIP() << "the context has no debug output";
  GlErrorHook previous = GlErrorHookSet(CountError);
  HookedErrors = 0;
  Gl->Enable(0xFFFF);  // not a capability: GL_INVALID_ENUM
  GlErrorHookSet(previous);
  EXPECT_EQ(HookedErrors, 1);
  // Takes away the error flag left by the bad Enable, which would otherwise stay set until the
  // next query.
  Gl->GetError();
}

TEST_F(GlStartTest, ClearReadsBackExactly) {
  GlImageDevice device;
  ImageHw *target = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(5, 3, 1), 1, 1);
  ASSERT_NE(target, nullptr);
  GlAttachments set;
  set.color[0] = device.attachment(*target);
  UInt framebuffer = GlDev.framebuffers.get(set);
  ASSERT_NE(framebuffer, 0u);
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, framebuffer);
  // Dividing by 255 makes each channel convert back to the same byte, so the comparison can be
  // exact.
  Gl->ClearColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  std::vector<Byte> pixels = readPixels(5, 3);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    ASSERT_EQ(pixels[i], 10);
    ASSERT_EQ(pixels[i + 1], 20);
    ASSERT_EQ(pixels[i + 2], 30);
    ASSERT_EQ(pixels[i + 3], 255);
  }
  device.release(target);
}
