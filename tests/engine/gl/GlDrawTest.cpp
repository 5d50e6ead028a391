/*
 * Draws small shapes into an 8 x 8 off-screen target and reads the pixels back, to check
 * orientation, culling, uploads, stream buffers, the object caches, read-back, program errors and
 * fences. The fixture makes the target before a test and releases it before the GL base tears
 * down. The tests share the GlDev caches and queues, so several count GL calls with a GlCounter,
 * and what is counted depends on where that counter starts or is reset. Work from another thread
 * or a release reaches GL only when the queue is stepped on the GL thread.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "gl/GlFence.h"
#include "gl/GlImageDevice.h"
#include "gl/GlStart.h"
#include "gl/GlStreamBuffer.h"
#include "graphics/Display.h"
#include "math/Color.h"
#include "support/GlTest.h"
#include "thread/Thread.h"

using namespace XN;

namespace {
constexpr CChar8 TexturedPixel[] =
    "#version 330 core\n"
    "uniform sampler2D image;\n"
    "in vec2 uv;\n"
    "out vec4 color;\n"
    "void main() { color = texture(image, uv); }\n";
// Takes no input from the vertex stage, so tests using it check only which pixels are covered.
constexpr CChar8 WhitePixel[] =
    "#version 330 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(1.0); }\n";
}  // namespace

class GlDrawTest : public XNTest::GlTest {
 protected:
  static constexpr Int W = 8, H = 8;
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base does not leave this function, so it has to return itself; target_ then
    // stays null and TearDown has nothing to release.
    if (IsSkipped()) return;
    target_ = drawTarget(device_, W, H);
    ASSERT_NE(target_, nullptr);
  }
  void TearDown() override {
    if (target_) device_.release(target_);
    GlTest::TearDown();
  }
  // The RGBA8 pixel at x, y (y = 0 the top row).
  std::vector<Byte> pixel(Int x, Int y) {
    // Every call reads the whole target and cuts four bytes out of it: pixel(7, 7) starts at byte
    // (7 * 8 + 7) * 4 = 252.
    std::vector<Byte> all = readPixels(W, H);
    auto at = all.begin() + (y * W + x) * 4;
    return std::vector<Byte>(at, at + 4);
  }

  GlImageDevice device_;
  ImageHw *target_ = nullptr;
};

TEST_F(GlDrawTest, PointSampledTexelsLandInTheirCorners) {
  // Texel row 0 is the top: v grows downward as on Direct3D.
  ImageHw *hw = device_.create(IMAGE_MODE_TEXTURE, IMAGE_R8G8B8A8, VecI(2, 2, 1), 1, 1);
  ASSERT_NE(hw, nullptr);
  const Byte texels[16] = {255, 0, 0, 255, 0, 255, 0, 255,  // top: red, green
                           0, 0, 255, 255, 255, 255, 0, 255};  // bottom: blue, yellow
  ImageHwLock lock;
  ASSERT_TRUE(device_.lock(*hw, 0, 0, false, lock));
  std::memcpy(lock.data, texels, sizeof(texels));
  device_.unlock(*hw, 0, 0);
  GlProgram program;
  this->program(program, TexturedPixel);
  GlBuffer quad;
  ASSERT_TRUE(quad.create(GPU_BUFFER_VERTEX, sizeof(XNTest::FullQuad), XNTest::FullQuad));
  GlSamplerDesc point;
  // Nearest filtering gives each texel a solid 4 x 4 block of pixels, so exact colours can be
  // expected even beside the centre. A bound sampler object overrides the texture's own filter
  // settings.
  point.minFilter = point.magFilter = GL_NEAREST;
  Gl->ActiveTexture(GL_TEXTURE0);
  device_.texture(*hw);
  Gl->BindSampler(0, GlDev.samplers.get(point));
  Gl->UseProgram(program.glName());
  drawTriangles(quad, 6);
  // The last two entries, (3, 3) and (4, 4), touch the centre from both sides and pin the texel
  // border exactly between pixels 3 and 4.
  struct Corner {
    Int x, y, texel;
  } corners[] = {{0, 0, 0}, {W - 1, 0, 1}, {0, H - 1, 2}, {W - 1, H - 1, 3}, {W / 2 - 1, H / 2 - 1, 0}, {W / 2, H / 2, 3}};
  for (const Corner &c : corners)
    EXPECT_EQ(pixel(c.x, c.y), std::vector<Byte>(texels + c.texel * 4, texels + c.texel * 4 + 4)) << c.x << "," << c.y;
  device_.release(hw);
}

TEST_F(GlDrawTest, CullingKeepsDirect3DsFrontFaces) {
  // Left: clockwise on screen (Direct3D's front face). Right: counter-clockwise.
  const float triangles[6][4] = {{-1, -1, 0, 0}, {-1, 1, 0, 0}, {-0.1f, 1, 0, 0},
                                 {0.1f, -1, 0, 0}, {1, -1, 0, 0}, {1, 1, 0, 0}};
  GlProgram program;
  this->program(program, WhitePixel);
  GlBuffer buffer;
  ASSERT_TRUE(buffer.create(GPU_BUFFER_VERTEX, sizeof(triangles), triangles));
  Gl->Enable(GL_CULL_FACE);
  Gl->CullFace(GL_BACK);
  Gl->UseProgram(program.glName());
  drawTriangles(buffer, 6);
  Gl->Disable(GL_CULL_FACE);
  // Both sampled pixels lie well inside their triangles, so only culling decides them. Pixel (0,
  // 1) has its centre at x = -0.875, y = 0.625, where the left triangle spans x from -1 to about
  // -0.27.
  EXPECT_EQ(pixel(0, 1)[0], 255) << "the clockwise triangle was culled";
  EXPECT_EQ(pixel(W - 1, H - 2)[0], 0) << "the counter-clockwise triangle survived";
}

namespace {
struct WorkerFill {
  GlBuffer *buffer;
  Bool done = false;
};
// Runs on a thread without any GL context: creates and fills the buffer's copy.
Bool FillOnWorker(Thread &thread) {
  WorkerFill &fill = *static_cast<WorkerFill *>(thread.user());
  SyncLocker locker(D.lock);
  fill.done = fill.buffer->create(GPU_BUFFER_VERTEX, sizeof(XNTest::FullQuad), XNTest::FullQuad);
  return false;
}
}  // namespace

TEST_F(GlDrawTest, BufferFilledOnAWorkerDrawsAfterTheUploadStep) {
  GlBuffer buffer;
  WorkerFill fill{&buffer};
  {
    // wait() comes before fill.done is read, so the flag needs no synchronisation of its own, and
    // fill and buffer outlive the thread that uses them.
    Thread worker(FillOnWorker, &fill);
    worker.wait();
  }
  ASSERT_TRUE(fill.done);
  EXPECT_EQ(buffer.glName(), 0u);  // nothing in GL until the main thread uploads
  EXPECT_EQ(GlUploadStep(1 << 20), 0);
  EXPECT_NE(buffer.glName(), 0u);
  GlProgram program;
  this->program(program, WhitePixel);
  Gl->UseProgram(program.glName());
  {
    // Counting starts after the upload step, so a glBufferData seen here could only come from the
    // draw.
    GlCounter counter;
    drawTriangles(buffer, 6);
    EXPECT_EQ(counter.calls(GL_FN_BufferData), 0);  // uploaded already
  }
  for (Int y : {0, H - 1})
    for (Int x : {0, W - 1}) EXPECT_EQ(pixel(x, y), std::vector<Byte>({255, 255, 255, 255}));
}

TEST_F(GlDrawTest, StreamBufferAppendsAndOrphans) {
  GlStreamBuffer stream;
  // Room for two quads of six 16-byte vertices, 192 bytes: the appends land at 0 and 96, and the
  // third would end at 288, so it orphans and starts again at 0.
  ASSERT_TRUE(stream.create(sizeof(XNTest::FullQuad) * 2));
  EXPECT_EQ(stream.append(XNTest::FullQuad, sizeof(XNTest::FullQuad)), 0);
  EXPECT_EQ(stream.append(XNTest::FullQuad, sizeof(XNTest::FullQuad)), Long(sizeof(XNTest::FullQuad)));
  EXPECT_EQ(stream.append(XNTest::FullQuad, sizeof(XNTest::FullQuad)), 0);
  EXPECT_EQ(stream.orphans(), 1);
  // An aligned append starts at the next multiple; one past the end orphans again.
  EXPECT_EQ(stream.append(XNTest::FullQuad, 8, 128), 128);
  // The 8 bytes at 128 end at 136; the next multiple of 64 is 192, already the end of the storage,
  // hence the return to 0.
  EXPECT_EQ(stream.append(XNTest::FullQuad, sizeof(XNTest::FullQuad), 64), 0);
  EXPECT_EQ(stream.orphans(), 2);
  // Empty and oversized appends are refused, and must leave the quad just written at offset 0
  // intact, since it is drawn below.
  EXPECT_EQ(stream.append(XNTest::FullQuad, 0), -1);
  EXPECT_EQ(stream.append(XNTest::FullQuad, stream.capacity() + 1), -1);
  // The last append draws.
  GlProgram program;
  this->program(program, WhitePixel);
  Gl->UseProgram(program.glName());
  if (!vao_) Gl->GenVertexArrays(1, &vao_);
  Gl->BindVertexArray(vao_);
  Gl->EnableVertexAttribArray(0);
  // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at this moment, so append
  // must have left the stream's buffer bound. The null pointer means byte offset 0, where the last
  // accepted append went.
  Gl->VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  Gl->DrawArrays(GL_TRIANGLES, 0, 6);
  EXPECT_EQ(pixel(W - 1, H - 1)[0], 255);
}

TEST_F(GlDrawTest, GrowingStreamBufferDoublesAtEachOrphaningUpToItsCapacity) {
  GlStreamBuffer stream;
  // A first storage of zero, or one larger than the capacity, is refused before any GL buffer is
  // made.
  EXPECT_FALSE(stream.createGrowing(0, 64));
  EXPECT_FALSE(stream.createGrowing(128, 64));
  EXPECT_EQ(stream.glName(), 0u);
  ASSERT_TRUE(stream.createGrowing(32, 256));
  EXPECT_EQ(stream.storage(), 32);
  EXPECT_EQ(stream.capacity(), 256);
  const Byte data[256] = {};
  GlCounter counter;
  // Each write (offset, storage after it, orphanings so far): a full storage doubles, a write
  // larger than the doubled storage grows it until it fits, and the capacity stops the growth.
  struct Write {
    Long size, at, storage;
    Int orphans;
  };
  // The 200-byte write finds 64 bytes full; doubling to 128 is still too small, so the storage
  // goes to 256. The last write orphans again but stays at 256, the capacity.
  constexpr Write writes[] = {{16, 0, 32, 0},   {16, 16, 32, 0}, {16, 0, 64, 1},   {48, 16, 64, 1},
                              {200, 0, 256, 2}, {56, 200, 256, 2}, {16, 0, 256, 3}};
  for (const Write &w : writes) {
    EXPECT_EQ(stream.append(data, w.size), w.at) << w.size;
    EXPECT_EQ(stream.storage(), w.storage) << w.size;
    EXPECT_EQ(stream.orphans(), w.orphans) << w.size;
  }
  EXPECT_EQ(counter.calls(GL_FN_BufferData), 3);  // one per orphaning
  EXPECT_EQ(stream.append(data, 257), -1);
}

TEST_F(GlDrawTest, CachesHandOutOneObjectPerKey) {
  GlCounter counter;
  GlSamplerDesc a, b;
  // The two descriptions differ in one wrap mode only, which must be enough to make them separate
  // keys.
  b.wrap[0] = GL_CLAMP_TO_EDGE;
  UInt sa = GlDev.samplers.get(a), sb = GlDev.samplers.get(b);
  EXPECT_NE(sa, sb);
  EXPECT_EQ(GlDev.samplers.get(a), sa);
  EXPECT_EQ(GlDev.samplers.get(b), sb);
  EXPECT_EQ(counter.calls(GL_FN_GenSamplers), 2);

  ImageHw *other = device_.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(W, H, 1), 1, 1);
  ASSERT_NE(other, nullptr);
  GlAttachments one, two;
  one.color[0] = device_.attachment(*target_);
  two.color[0] = device_.attachment(*other);
  // Taken while the cache already holds target_'s set but not the one for other, so the count must
  // return to this value once other is deleted.
  Int before = GlDev.framebuffers.framebuffers();
  counter.reset();
  UInt f1 = GlDev.framebuffers.get(one), f2 = GlDev.framebuffers.get(two);
  EXPECT_EQ(GlDev.framebuffers.get(one), f1);
  EXPECT_EQ(GlDev.framebuffers.get(two), f2);
  EXPECT_NE(f1, f2);
  EXPECT_EQ(counter.calls(GL_FN_GenFramebuffers), 1);  // the first set was made in SetUp
  // A set GL cannot make (nothing attached) gives 0 and keeps the bound framebuffer.
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, f1);
  EXPECT_EQ(GlDev.framebuffers.get(GlAttachments{}), 0u);
  GLint draw = 0, read = 0;
  Gl->GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  Gl->GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  EXPECT_EQ(std::vector<GLint>({draw, read}), std::vector<GLint>({GLint(f1), GLint(f1)}));
  // Deleting a texture deletes the framebuffers holding it.
  device_.release(other);
  // Release only queues the texture. Resetting here shows that the deletions happen inside
  // GlDeleteQueued, since calls made earlier would be wiped from the count.
  counter.reset();
  EXPECT_EQ(GlDeleteQueued(), 1);
  EXPECT_EQ(counter.calls(GL_FN_DeleteFramebuffers), 1);
  EXPECT_EQ(counter.calls(GL_FN_DeleteTextures), 1);
  EXPECT_EQ(GlDev.framebuffers.framebuffers(), before);
}

TEST_F(GlDrawTest, ReadBackAndColorFillOfATarget) {
  // Four different channel values, so that swapped channels would show in the comparison.
  EXPECT_TRUE(device_.colorFill(*target_, Color(1, 2, 3, 4)));
  ImageHw *copy = device_.create(IMAGE_MODE_SYSTEM_SURFACE, IMAGE_R8G8B8A8, VecI(W, H, 1), 1, 1);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(device_.readBack(*target_, *copy));
  ImageHwLock lock;
  ASSERT_TRUE(device_.lock(*copy, 0, 0, true, lock));
  for (Int i = 0; i < W * H * 4; i += 4) ASSERT_EQ(std::vector<Byte>(lock.data + i, lock.data + i + 4), std::vector<Byte>({1, 2, 3, 4}));
  device_.unlock(*copy, 0, 0);
  EXPECT_EQ(device_.texture(*copy), 0u);  // surfaces have no GL texture
  device_.release(copy);
}

TEST_F(GlDrawTest, MultisampledTargetsReadBackResolved) {
  ASSERT_GE(GlDev.caps.maxSamples, 4);
  ImageHw *target = device_.create(IMAGE_RT, IMAGE_B8G8R8A8, VecI(W, H, 1), 1, 4);
  ImageHw *copy = device_.create(IMAGE_MODE_SCRATCH_SURFACE, IMAGE_B8G8R8A8, VecI(W, H, 1), 1, 1);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(device_.colorFill(*target, Color(10, 20, 30, 40)));
  // Multisampled pixels cannot be read directly and need a resolve into another framebuffer. The
  // draw binding is compared around the read-back because a changed one would send later draws to
  // the wrong target.
  GLint bound = 0, bound_after = 0;
  Gl->GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  ASSERT_TRUE(device_.readBack(*target, *copy));
  Gl->GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound_after);
  EXPECT_EQ(bound_after, bound);
  ImageHwLock lock;
  ASSERT_TRUE(device_.lock(*copy, 0, 0, true, lock));
  // B8G8R8A8 memory order: blue, green, red, alpha.
  for (Int i = 0; i < W * H * 4; i += 4) ASSERT_EQ(std::vector<Byte>(lock.data + i, lock.data + i + 4), std::vector<Byte>({30, 20, 10, 40}));
  device_.unlock(*copy, 0, 0);
  device_.release(copy);
  device_.release(target);
}

TEST_F(GlDrawTest, ProgramErrorsGiveFalseWithTheLog) {
  GlProgram program;
  // The vertex source calls a function that does not exist, so compilation fails and leaves a log
  // to read before the next create.
  EXPECT_FALSE(program.create("#version 330 core\nvoid main() { undefined(); }\n", WhitePixel));
  EXPECT_GT(program.log().length(), 0);
  EXPECT_FALSE(program.is());
  EXPECT_FALSE(program.create(nullptr, WhitePixel));
}

TEST_F(GlDrawTest, FenceWaits) {
  GlFence fence;
  EXPECT_TRUE(fence.wait(0));  // no fence
  // Gives the fence some work to stand behind. Unlike the wait(0) above, which succeeds because
  // nothing was inserted, the later wait needs a generous timeout for the driver to finish.
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  fence.insert();
  EXPECT_TRUE(fence.is());
  EXPECT_TRUE(fence.wait(5'000'000'000ULL));
}
