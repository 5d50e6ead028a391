#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/image/ImageFileBytes.h"
#include "engine/image/MagickFiles.h"
#include "engine/image/RendererTargetsScope.h"
#include "file/File.h"
#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "gl/GlImageDevice.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/FourCC.h"
#include "image/Image.h"
#include "image/ImageWritePixels.h"
#include "image/MemoryImageDevice.h"
#include "support/ColorWord.h"
#include "support/GlTest.h"
#include "thread/Thread.h"

using namespace XN;
using XNTest::Rgba;
using XNTest::RendererTargetsScope;

namespace {
constexpr CChar8 PointTexture[] =
    "#version 330 core\n"
    "uniform sampler2D image;\n"
    "in vec2 uv;\n"
    "out vec4 color;\n"
    "void main() { color = texelFetch(image, ivec2(uv * vec2(textureSize(image, 0))), 0); }\n";

// The colours of a render target or lockable Image (Rgba words), read through Image::lockRead,
// row by row.
std::vector<UInt> Pixels(const Image &image) {
  std::vector<UInt> out;
  if (!image.lockRead()) return out;
  for (Int y = 0; y < image.lockedSize().y; y++)
    for (Int x = 0; x < image.lockedSize().x; x++) out.push_back(Rgba(image.color(x, y)));
  image.unlockRead();
  return out;
}
}  // namespace

// Images on the GL image device, drawn and read back on llvmpipe.
class ImageGlTest : public XNTest::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    device_ = std::make_unique<GlImageDevice>();
    ImageDeviceUse(device_.get());
  }
  void TearDown() override {
    if (device_) {
      RendererTargetsScope::Reset();
      ImageDeviceUse(nullptr);
      device_.reset();
    }
    GlTest::TearDown();
  }
  // Fills rect of the render target with the colour through the device, keeping the targets.
  static void Fill(Image &target, const RectI &rect, const Color &color) {
    Image *before[4] = {Renderer.curColor[0], Renderer.curColor[1], Renderer.curColor[2], Renderer.curColor[3]};
    Renderer.set(&target, nullptr, nullptr, nullptr, nullptr, false);
    ASSERT_EQ(Renderer.curColor[0], &target);
    ImageDeviceUsed()->clearTargets(rect, color);
    Renderer.set(before[0], before[1], before[2], before[3], nullptr, false);
  }

  // Draws the level-0 texels of picture (a texture) over the whole render target, each pixel
  // fetching the texel under it.
  void drawTexels(const Image &picture, Image &target) {
    Renderer.set(&target, nullptr, nullptr, nullptr, nullptr, false);
    Gl->Viewport(0, 0, target.size().x, target.size().y);
    GlProgram program;
    this->program(program, PointTexture);
    GlBuffer quad;
    ASSERT_TRUE(quad.create(GPU_BUFFER_VERTEX, sizeof(XNTest::FullQuad), XNTest::FullQuad));
    Gl->ActiveTexture(GL_TEXTURE0);
    device_->texture(*picture.hw());
    Gl->UseProgram(program.glName());
    drawTriangles(quad, 6);
  }

  std::unique_ptr<GlImageDevice> device_;
};

TEST_F(ImageGlTest, EveryModeCreatesWithItsFallbacks) {
  struct Case {
    const char *what;
    Int w, h, d, type, mode, samples, fallback;
    Bool made;
    Int hw_type;
  } cases[] = {
      {"texture", 16, 8, 1, IMAGE_B8G8R8A8, IMAGE_MODE_TEXTURE, 1, IMAGE_B8G8R8A8, true, IMAGE_B8G8R8A8},
      {"R8G8B8 texture", 16, 8, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 1, IMAGE_B8G8R8A8, true, IMAGE_B8G8R8A8},
      {"BC7 texture", 16, 8, 1, IMAGE_BC7, IMAGE_MODE_TEXTURE, 1, IMAGE_B8G8R8A8, true, IMAGE_B8G8R8A8},
      {"ETC1 texture", 16, 8, 1, IMAGE_ETC1, IMAGE_MODE_TEXTURE, 1, IMAGE_B8G8R8A8, true, IMAGE_B8G8R8A8},
      {"R8G8B8 without fallback", 16, 8, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 1, IMAGE_NONE, false, IMAGE_NONE},
      {"BC1 texture", 16, 8, 1, IMAGE_BC1, IMAGE_MODE_TEXTURE, 1, IMAGE_B8G8R8A8, true, IMAGE_BC1},
      {"volume", 8, 8, 4, IMAGE_R8G8B8A8, IMAGE_MODE_VOLUME, 1, IMAGE_B8G8R8A8, true, IMAGE_R8G8B8A8},
      {"cube", 8, 8, 1, IMAGE_L8, IMAGE_MODE_CUBE, 1, IMAGE_B8G8R8A8, true, IMAGE_L8},
      {"render target", 8, 8, 1, IMAGE_F16_4, IMAGE_RT, 1, IMAGE_B8G8R8A8, true, IMAGE_F16_4},
      {"multisampled target", 8, 8, 1, IMAGE_R8G8B8A8, IMAGE_RT, 4, IMAGE_B8G8R8A8, true, IMAGE_R8G8B8A8},
      {"L8 target falls back", 8, 8, 1, IMAGE_L8, IMAGE_RT, 1, IMAGE_B8G8R8A8, true, IMAGE_B8G8R8A8},
      {"NULL target", 8, 8, 1, IMAGE_NULL, IMAGE_RT, 1, IMAGE_B8G8R8A8, true, IMAGE_NULL},
      {"scratch surface", 8, 8, 1, IMAGE_R8G8B8, IMAGE_MODE_SCRATCH_SURFACE, 1, IMAGE_B8G8R8A8, true, IMAGE_B8G8R8A8},
      {"system surface", 8, 8, 1, IMAGE_F32, IMAGE_MODE_SYSTEM_SURFACE, 1, IMAGE_B8G8R8A8, true, IMAGE_F32},
      {"device surface", 8, 8, 1, IMAGE_B5G6R5, IMAGE_MODE_DEVICE_SURFACE, 1, IMAGE_B8G8R8A8, true, IMAGE_B5G6R5},
      {"cube target", 8, 8, 1, IMAGE_F32, IMAGE_MODE_CUBE_RT, 1, IMAGE_B8G8R8A8, true, IMAGE_F32},
      {"depth surface", 8, 8, 1, IMAGE_D24S8, IMAGE_MODE_DEPTH_SURFACE, 4, IMAGE_B8G8R8A8, true, IMAGE_D24S8},
      {"INTZ depth texture", 8, 8, 1, IMAGE_INTZ, IMAGE_MODE_DEPTH_TEXTURE, 1, IMAGE_B8G8R8A8, true, IMAGE_INTZ},
      {"RAWZ has no fallback", 8, 8, 1, IMAGE_RAWZ, IMAGE_MODE_DEPTH_TEXTURE, 1, IMAGE_B8G8R8A8, false, IMAGE_NONE},
      {"D32 depth-stencil texture", 8, 8, 1, IMAGE_D32, IMAGE_MODE_DEPTH_STENCIL_TEXTURE, 1, IMAGE_B8G8R8A8, true, IMAGE_D32},
      {"colour in a depth mode", 8, 8, 1, IMAGE_B8G8R8A8, IMAGE_MODE_DEPTH_TEXTURE, 1, IMAGE_B8G8R8A8, false, IMAGE_NONE},
  };
  MemoryImageDevice memory;
  for (const Case &c : cases) {
    Image image;
    EXPECT_EQ(image.createEx(c.w, c.h, c.d, c.type, c.mode, 0, c.samples, c.fallback), c.made) << c.what;
    EXPECT_EQ(image.hwType(), c.hw_type) << c.what;
    if (!c.made) continue;
    EXPECT_EQ(image.type(), c.type) << c.what;
    EXPECT_EQ(image.samples(), c.samples) << c.what;
    // The same layout on the memory device takes the same bytes.
    Long usage = image.memUsage();
    IMAGE_TYPE hw_type = image.hwType();
    image.del();
    ImageDeviceUse(&memory);
    ASSERT_TRUE(image.createEx(c.w, c.h, c.d, hw_type, c.mode, 0, c.samples, IMAGE_NONE)) << c.what;
    EXPECT_EQ(image.memUsage(), usage) << c.what;
    image.del();
    ImageDeviceUse(device_.get());
  }
}

TEST_F(ImageGlTest, LocksOfTargetsAndDepthObjects) {
  struct Case {
    Int type, mode;
  } unlockable[] = {{IMAGE_F32, IMAGE_MODE_CUBE_RT},
                    {IMAGE_D24S8, IMAGE_MODE_DEPTH_SURFACE},
                    {IMAGE_INTZ, IMAGE_MODE_DEPTH_TEXTURE},
                    {IMAGE_D32, IMAGE_MODE_DEPTH_STENCIL_TEXTURE}};
  for (const Case &c : unlockable) {
    Image image;
    ASSERT_TRUE(image.createTry(4, 4, 1, c.type, c.mode, 1, false)) << c.mode;
    for (Int lock_mode : {LOCK_READ, LOCK_WRITE, LOCK_READ_WRITE}) EXPECT_FALSE(image.lock(lock_mode)) << c.mode;
  }
  Image target;
  ASSERT_TRUE(target.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  EXPECT_FALSE(target.lock(LOCK_WRITE));
  EXPECT_FALSE(target.lock(LOCK_READ_WRITE));
  // A new render target reads transparent black.
  for (UInt c : Pixels(target)) ASSERT_EQ(c, Rgba(Color(0, 0, 0, 0)));
  EXPECT_EQ(Pixels(target).size(), 16u);
}

namespace {
struct WorkerPicture {
  Image *image;
  Bool written = false;
};
// Runs on a thread without a GL context: creates a 4 x 2 texture and writes its pixels.
Bool WritePictureOnWorker(Thread &thread) {
  WorkerPicture &work = *static_cast<WorkerPicture *>(thread.user());
  SyncLocker locker(D.lock);
  Image &image = *work.image;
  if (!image.createTry(4, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1) || !image.lock(LOCK_WRITE)) return false;
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 4; x++) image.setColor(x, y, Color(Byte(x * 60), Byte(y * 200), Byte(x + y), 255));
  image.unlock();
  work.written = true;
  return false;
}
}  // namespace

TEST_F(ImageGlTest, LevelWrittenOnAWorkerReadsBackAfterTheUploadStep) {
  Image image;
  WorkerPicture work{&image};
  {
    GlCounter counter;
    Thread worker(WritePictureOnWorker, &work);
    worker.wait();
    EXPECT_EQ(counter.total(), 0) << "GL was called off the main thread";
  }
  ASSERT_TRUE(work.written);
  EXPECT_GE(GlUploadsQueued(), 1);
  GlUploadStep(1 << 20);
  // Read the GL texture itself through a framebuffer.
  GlAttachments set;
  set.color[0] = device_->attachment(*image.hw());
  UInt framebuffer = GlDev.framebuffers.get(set);
  ASSERT_NE(framebuffer, 0u);
  GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, framebuffer);
  std::vector<Byte> pixels = readPixels(4, 2);
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 4; x++) {
      const Byte *p = &pixels[(y * 4 + x) * 4];
      EXPECT_EQ(Rgba(Color(p[0], p[1], p[2], p[3])), Rgba(Color(Byte(x * 60), Byte(y * 200), Byte(x + y), 255))) << x << "," << y;
    }
}

// A texture written again after its upload has the level replaced in place at its next use: the
// first use gives GL the level's image, the next one only new texels, which the draw shows.
TEST_F(ImageGlTest, ALevelWrittenAgainIsReplacedInPlace) {
  Image picture, target;
  ASSERT_TRUE(picture.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(target.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  const Color colours[2] = {Color(10, 20, 30, 255), Color(200, 100, 50, 255)};
  for (Int pass = 0; pass < 2; pass++) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(picture.lock(LOCK_WRITE));
    for (Int y = 0; y < 2; y++)
      for (Int x = 0; x < 2; x++) picture.setColor(x, y, colours[pass]);
    picture.unlock();
    GlCounter counter;
    drawTexels(picture, target);
    EXPECT_EQ(counter.calls(GL_FN_TexImage2D), pass == 0 ? 1 : 0);
    EXPECT_EQ(counter.calls(GL_FN_TexSubImage2D), pass == 0 ? 0 : 1);
    EXPECT_EQ(Pixels(target), std::vector<UInt>(4, Rgba(colours[pass])));
  }
}

namespace {
// 3 x 2 R8G8B8A8 pixels of the pass's colour, rows 16 bytes apart with 4 bytes between (0xEE).
std::vector<Byte> DirectRows(const Color &c) {
  std::vector<Byte> rows(32, 0xEE);
  const Byte pixel[4] = {c.r, c.g, c.b, c.a};
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) std::copy_n(pixel, 4, &rows[size_t(y * 16 + x * 4)]);
  return rows;
}
struct DirectWork {
  Image *image;
  const Byte *rows;
  Bool written = false, locked = false;
};
// Off the GL thread: ImageWritePixels (through the staging memory) or, with rows null, a lock.
Bool DirectOnWorker(Thread &thread) {
  DirectWork &work = *static_cast<DirectWork *>(thread.user());
  if (work.rows) {
    work.written = ImageWritePixels(*work.image, work.rows, 16);
  } else if ((work.locked = work.image->lockRead())) {
    work.image->unlockRead();
  }
  return false;
}
}  // namespace

// Pixels written straight into the texture on the GL thread skip the staging memory: one
// glTexSubImage2D from the caller's rows and nothing uploaded at the draw; the next lock reads
// them back (once; off the GL thread such a lock fails). A later write through a lock, or
// ImageWritePixels off the GL thread (through the staging memory), reaches the texture as before.
TEST_F(ImageGlTest, PixelsWrittenStraightIntoTheTextureReadBackAtTheNextLock) {
  Image picture, target;
  ASSERT_TRUE(picture.createTry(3, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(target.createTry(3, 2, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  const Color colours[4] = {Color(10, 20, 30, 255), Color(200, 100, 50, 255), Color(1, 2, 3, 4), Color(90, 80, 70, 60)};
  for (Int pass = 0; pass < 2; pass++) {
    SCOPED_TRACE(pass);
    const std::vector<Byte> rows = DirectRows(colours[pass]);
    GlCounter counter;
    ASSERT_TRUE(ImageWritePixels(picture, rows.data(), 16));
    EXPECT_EQ(counter.calls(GL_FN_TexSubImage2D), 1);
    EXPECT_EQ(counter.calls(GL_FN_TexImage2D), pass == 0 ? 1 : 0);  // made at the first write
    drawTexels(picture, target);
    EXPECT_EQ(counter.calls(GL_FN_TexSubImage2D), 1);
    EXPECT_EQ(Pixels(target), std::vector<UInt>(6, Rgba(colours[pass])));
  }
  DirectWork away{&picture, nullptr};
  Thread(DirectOnWorker, &away).wait();
  EXPECT_FALSE(away.locked);
  {
    GlCounter counter;
    EXPECT_EQ(Pixels(picture), std::vector<UInt>(6, Rgba(colours[1])));
    EXPECT_EQ(Pixels(picture), std::vector<UInt>(6, Rgba(colours[1])));
    EXPECT_EQ(counter.calls(GL_FN_GetTexImage), 1);
  }
  ASSERT_TRUE(picture.lock(LOCK_WRITE));
  picture.setColor(2, 1, colours[2]);
  picture.unlock();
  drawTexels(picture, target);
  std::vector<UInt> expected(6, Rgba(colours[1]));
  expected[5] = Rgba(colours[2]);
  EXPECT_EQ(Pixels(target), expected);

  const std::vector<Byte> rows = DirectRows(colours[3]);
  DirectWork worker{&picture, rows.data()};
  {
    GlCounter counter;
    Thread(DirectOnWorker, &worker).wait();
    EXPECT_EQ(counter.total(), 0) << "GL was called off the main thread";
  }
  EXPECT_TRUE(worker.written);
  drawTexels(picture, target);
  EXPECT_EQ(Pixels(target), std::vector<UInt>(6, Rgba(colours[3])));
}

TEST_F(ImageGlTest, AnAsymmetricPictureKeepsItsOrientation) {
  // Top-left red, top-right green, bottom-left blue, bottom-right white, on 2 x 2 texels drawn
  // onto 4 x 4 pixels and read back through the target's read copy.
  const Color texels[2][2] = {{Color(255, 0, 0, 255), Color(0, 255, 0, 255)}, {Color(0, 0, 255, 255), Color(255, 255, 255, 255)}};
  Image picture, target;
  ASSERT_TRUE(picture.createTry(2, 2, 1, IMAGE_B8G8R8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(picture.lock(LOCK_WRITE));
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 2; x++) picture.setColor(x, y, texels[y][x]);
  picture.unlock();
  ASSERT_TRUE(target.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  drawTexels(picture, target);
  std::vector<UInt> pixels = Pixels(target);
  ASSERT_EQ(pixels.size(), 16u);
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) EXPECT_EQ(pixels[y * 4 + x], Rgba(texels[y / 2][x / 2])) << x << "," << y;
}

TEST_F(ImageGlTest, ADxt5FileBecomesABlockTextureThatDrawsAsTheDecoderReads) {
  // The blocks of a 16 x 8 picture and the colours the engine's own decoder gives them.
  Image decoded, texture, target;
  ASSERT_TRUE(XNTest::ImageOf(XNTest::Pattern(16, 8, true), IMAGE_R8G8B8A8).copyTry(decoded, -1, -1, -1, IMAGE_BC3, IMAGE_MODE_MEMORY, 1));
  std::vector<Byte> blocks(decoded.data(), decoded.data() + 8 * 16);
  blocks.resize(blocks.size() + 16 * (2 + 1 + 1 + 1));  // levels 1 to 4
  std::vector<Byte> file = XNTest::Dds({.height = 8, .width = 16, .mips = 5, .four_cc = FourCC('D', 'X', 'T', '5')}, blocks);
  File f(file.data(), Int(file.size()));
  ASSERT_TRUE(texture.ImportDDS(f, -1, -1, -1));
  EXPECT_EQ(texture.hwType(), IMAGE_BC3);
  EXPECT_EQ(texture.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(texture.mipMaps(), 5);
  ASSERT_TRUE(target.createTry(16, 8, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  drawTexels(texture, target);
  // Mesa interpolates the block colours with truncating divisions, the engine's decoder rounds:
  // no channel may differ by more than that.
  std::vector<UInt> pixels = Pixels(target), expected = Pixels(decoded);
  ASSERT_EQ(pixels.size(), 128u);
  for (size_t i = 0; i < pixels.size(); i++)
    for (Int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(Int(pixels[i] >> shift & 255), Int(expected[i] >> shift & 255), 1) << "pixel " << i << ", bit " << shift;
}

TEST_F(ImageGlTest, MultisampledTargetResolvesOnRead) {
  Image target;
  ASSERT_TRUE(target.createEx(8, 8, 1, IMAGE_B8G8R8A8, IMAGE_RT, 1, 4, IMAGE_NONE));
  EXPECT_EQ(target.samples(), 4);
  target.hwColorFill(Color(10, 20, 30, 40));
  std::vector<UInt> pixels = Pixels(target);
  ASSERT_EQ(pixels.size(), 64u);
  for (UInt c : pixels) ASSERT_EQ(c, Rgba(Color(10, 20, 30, 40)));
}

TEST_F(ImageGlTest, ClearHwFillsThroughTheDeviceAndKeepsTheTargets) {
  Image bound, target;
  ASSERT_TRUE(bound.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(target.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  Renderer.set(&bound, nullptr, nullptr, nullptr, nullptr, false);
  GLint before = 0, after = 0;
  Gl->GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &before);
  // The fill ignores scissoring: a scissor in force, as the render-state cache knows it and its
  // device issued it.
  D.scissor = true;
  D.scissorRect = RectI({0, 0}, {1, 1});
  Gl->Enable(GL_SCISSOR_TEST);
  Gl->Scissor(0, 0, 1, 1);
  {
    GlCounter counter;
    target.clearHw(Vec4(0, 0, 0, 1), true);
    EXPECT_EQ(counter.calls(GL_FN_ClearBufferfv), 1);
    EXPECT_EQ(counter.calls(GL_FN_DrawArrays), 0);
  }
  Gl->GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &after);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(Gl->IsEnabled(GL_SCISSOR_TEST));
  GLint box[4] = {};
  Gl->GetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[2], 1);
  D.scissor = false;
  Gl->Disable(GL_SCISSOR_TEST);
  EXPECT_EQ(Renderer.curColor[0], &bound);
  for (UInt c : Pixels(target)) ASSERT_EQ(c, Rgba(Color(0, 0, 0, 255)));
  for (UInt c : Pixels(bound)) ASSERT_EQ(c, Rgba(Color(0, 0, 0, 0)));

  // A view covering the whole target clears exactly as clearHw does.
  Image other;
  ASSERT_TRUE(other.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  target.clearHw(Vec4(0.2f, 0.4f, 0.6f, 0.8f), false);
  other.clearViewport(Vec4(0.2f, 0.4f, 0.6f, 0.8f), false);
  EXPECT_EQ(Pixels(other), Pixels(target));
}

TEST_F(ImageGlTest, StretchCopiesClipTheirRectangles) {
  device_->setBackBuffer(8, 8, IMAGE_B8G8R8A8);
  ASSERT_TRUE(Renderer.mainColor.createFromBackBuffer());
  const Color red(255, 0, 0, 255), blue(0, 0, 255, 255), grey(9, 9, 9, 9);
  Fill(Renderer.mainColor, RectI({0, 0}, {4, 8}), red);
  Fill(Renderer.mainColor, RectI({4, 0}, {8, 8}), blue);
  Image dest;
  ASSERT_TRUE(dest.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));

  const RectI right({4, 0}, {8, 8});
  Renderer.mainColor.copyHw(dest, false, &right, nullptr);
  for (UInt c : Pixels(dest)) ASSERT_EQ(c, Rgba(blue));
  // Clipped to x 0..4: the red half.
  const RectI left_outside({-4, -2}, {4, 20});
  Renderer.mainColor.copyHw(dest, false, &left_outside, nullptr);
  for (UInt c : Pixels(dest)) ASSERT_EQ(c, Rgba(red));

  dest.hwColorFill(grey);
  {
    GlCounter counter;
    const RectI outside({8, 0}, {12, 8});
    Renderer.mainColor.copyHw(dest, false, &outside, nullptr);
    dest.copyHw(dest, false);
    EXPECT_EQ(counter.total(), 0);
  }
  for (UInt c : Pixels(dest)) ASSERT_EQ(c, Rgba(grey));

  // From a multisampled target into a clipped destination rectangle.
  Image multi;
  ASSERT_TRUE(multi.createEx(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 4, IMAGE_NONE));
  multi.hwColorFill(Color(0, 255, 0, 255));
  const RectI corner({2, 2}, {100, 100});
  multi.copyHw(dest, false, nullptr, &corner);
  std::vector<UInt> pixels = Pixels(dest);
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) EXPECT_EQ(pixels[y * 4 + x], Rgba(x >= 2 && y >= 2 ? Color(0, 255, 0, 255) : grey)) << x << "," << y;
}

TEST_F(ImageGlTest, CaptureTakesAlphaFromDepth) {
  device_->setBackBuffer(8, 4, IMAGE_B8G8R8A8);
  ASSERT_TRUE(Renderer.mainColor.createFromBackBuffer());
  Renderer.mainColor.hwColorFill(Color(10, 20, 30, 77));
  // Linear depth: near geometry on the left half, the sky (beyond the range) on the right.
  ImageRT depth;
  ASSERT_TRUE(depth.createTry(8, 4, 1, IMAGE_F32, IMAGE_RT, 1, false));
  D.view.range = 0.5f;
  Fill(depth, RectI({0, 0}, {4, 4}), Color(51, 0, 0, 0));    // 0.2
  Fill(depth, RectI({4, 0}, {8, 4}), Color(255, 0, 0, 0));   // 1.0
  Renderer.curDepth = &depth;  // the frame's linear depth, as the renderer keeps it

  Image shot;
  ASSERT_TRUE(Renderer.capture(shot, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, true));
  EXPECT_EQ(shot.type(), IMAGE_R8G8B8A8);
  ASSERT_TRUE(shot.size().x == 8 && shot.size().y == 4);
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 8; x++) EXPECT_EQ(Rgba(shot.color(x, y)), Rgba(Color(10, 20, 30, x < 4 ? 255 : 0))) << x << "," << y;
  // Without alpha every pixel is opaque; a smaller size is resampled.
  ASSERT_TRUE(Renderer.capture(shot, 4, 2, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, false));
  ASSERT_TRUE(shot.size().x == 4 && shot.size().y == 2);
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 4; x++) EXPECT_EQ(Rgba(shot.color(x, y)), Rgba(Color(10, 20, 30, 255))) << x << "," << y;
}
