// Worker spans of GPU work: a worker holding a shared context uploads its image there while the
// main thread draws, then the main thread draws the image; without a context the upload waits
// for the main thread; a texture the main thread has used takes later changes through the main
// thread. And the spans' calls through the display's driver.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "gl/GlWorkerContexts.h"
#include "graphics/Display.h"
#include "graphics/DisplayDriver.h"
#include "image/Image.h"
#include "support/ColorWord.h"
#include "support/GlTest.h"
#include "thread/Thread.h"

using namespace XN;
using XNTest::Rgba;

namespace {
constexpr Int Side = 8;
constexpr CChar8 SampleTexture[] =
    "#version 330 core\n"
    "uniform sampler2D image;\n"
    "in vec2 uv;\n"
    "out vec4 color;\n"
    "void main() { color = texelFetch(image, ivec2(uv * vec2(textureSize(image, 0))), 0); }\n";
constexpr CChar8 Solid[] =
    "#version 330 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(0.5, 0.25, 1.0, 1.0); }\n";

Color Texel(Int x, Int y, Byte tone) { return Color(Byte(x * 30), Byte(y * 30), tone, 255); }

// What a worker does: begins a span on the contexts, writes the image (created at the first
// write) in the tone, ends the span.
struct Upload {
  GlWorkerContexts *contexts = nullptr;
  Image *image = nullptr;
  Byte tone = 0;
  Bool held = false, written = false;
};

Bool UploadOnWorker(Thread &thread) {
  Upload &u = *static_cast<Upload *>(thread.user());
  u.held = u.contexts->begin();
  {
    SyncLocker locker(D.lock);
    Image &image = *u.image;
    if ((image.hw() || image.createTry(Side, Side, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1)) && image.lock(LOCK_WRITE)) {
      for (Int y = 0; y < Side; y++)
        for (Int x = 0; x < Side; x++) image.setColor(x, y, Texel(x, y, u.tone));
      image.unlock();
      u.written = true;
    }
  }
  u.contexts->end();
  return false;
}

class GpuUseThreaded : public XNTest::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    ImageDeviceUse(&device_);
    program(solid_, Solid);
    program(sample_, SampleTexture);
    ASSERT_TRUE(quad_.create(GPU_BUFFER_VERTEX, sizeof(XNTest::FullQuad), XNTest::FullQuad));
    target_ = drawTarget(device_, Side, Side);
    ASSERT_NE(target_, nullptr);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      contexts_.del();
      if (target_) device_.release(target_);
      quad_.del();
      ImageDeviceUse(nullptr);
    }
    GlTest::TearDown();
  }
  // Runs the upload on a worker while this thread draws into the target.
  void uploadWhileDrawing(Upload &u) {
    Thread worker(UploadOnWorker, &u);
    Gl->UseProgram(solid_.glName());
    Int draws = 0;
    do {
      drawTriangles(quad_, 6);
      draws++;
    } while (!worker.wait(0));
    Gl->Finish();
    EXPECT_GT(draws, 0);
  }
  // The image drawn by this thread over the target, read back against its texels.
  void expectDrawn(Image &image, Byte tone) {
    Gl->ActiveTexture(GL_TEXTURE0);
    ASSERT_NE(device_.texture(*image.hw()), 0u);
    Gl->UseProgram(sample_.glName());
    drawTriangles(quad_, 6);
    std::vector<Byte> pixels = readPixels(Side, Side);
    for (Int y = 0; y < Side; y++)
      for (Int x = 0; x < Side; x++) {
        const Byte *p = &pixels[size_t(y * Side + x) * 4];
        ASSERT_EQ(Rgba(Color(p[0], p[1], p[2], p[3])), Rgba(Texel(x, y, tone))) << x << "," << y;
      }
  }

  GlImageDevice device_;
  GlWorkerContexts contexts_;
  GlProgram solid_, sample_;
  GlBuffer quad_;
  ImageHw *target_ = nullptr;
};
}  // namespace

// With a context the worker's upload is done when its span ends (nothing is left queued for the
// main thread); without one it waits in the queue. Either way the main thread draws the image.
TEST_F(GpuUseThreaded, WorkerUploadsWhileTheMainThreadDraws) {
  struct Case {
    Int contexts;
    Bool held;
    Int queued;
  } cases[] = {{1, true, 0}, {0, false, 1}};
  for (const Case &c : cases) {
    contexts_.create(context_, c.contexts);
    EXPECT_EQ(contexts_.free(), c.contexts);
    EXPECT_FALSE(contexts_.begin()) << "the creating thread borrows none";
    Image image;
    Upload u{&contexts_, &image, 100};
    uploadWhileDrawing(u);
    ASSERT_TRUE(u.written);
    EXPECT_EQ(u.held, c.held) << c.contexts;
    EXPECT_EQ(contexts_.free(), c.contexts) << "the context came back";
    EXPECT_EQ(GlUploadsQueued(), c.queued) << c.contexts;
    expectDrawn(image, 100);
    EXPECT_EQ(GlUploadsQueued(), 0);
    SyncLocker locker(D.lock);
    image.del();
  }
}

// A second worker span writes the texture again before the main thread uses it: the second
// upload waits for the first one's fence, and the main thread draws the second one's texels.
TEST_F(GpuUseThreaded, SecondWorkerWriteBeforeTheMainThreadUsesTheTexture) {
  contexts_.create(context_, 2);
  Image image;
  Upload first{&contexts_, &image, 100};
  uploadWhileDrawing(first);
  Upload second{&contexts_, &image, 180};
  uploadWhileDrawing(second);
  EXPECT_TRUE(first.held);
  EXPECT_TRUE(second.held);
  EXPECT_EQ(GlUploadsQueued(), 0);
  expectDrawn(image, 180);
  SyncLocker locker(D.lock);
  image.del();
}

// Once the main thread has used the texture, a worker's later write goes through the main
// thread's queue even with a context: the main context never uses a texture while a worker
// changes it.
TEST_F(GpuUseThreaded, TextureSeenByTheMainThreadChangesThroughIt) {
  contexts_.create(context_, 1);
  Image image;
  Upload first{&contexts_, &image, 100};
  uploadWhileDrawing(first);
  EXPECT_EQ(GlUploadsQueued(), 0);
  expectDrawn(image, 100);
  Upload second{&contexts_, &image, 180};
  uploadWhileDrawing(second);
  EXPECT_TRUE(second.held);
  EXPECT_EQ(GlUploadsQueued(), 1);
  expectDrawn(image, 180);
  SyncLocker locker(D.lock);
  image.del();
}

// A context still lent when the set is deleted is deleted by its borrower's end, also when a
// new set was made meanwhile (the old context does not join it).
TEST_F(GpuUseThreaded, ContextLentAtDeletionGoesWithItsBorrower) {
  contexts_.create(context_, 1);
  std::atomic<int> step{0};
  bool held = false;
  std::thread worker([&] {
    held = contexts_.begin();
    step = 1;
    while (step != 2) std::this_thread::yield();
    contexts_.end();
    EXPECT_FALSE(GlWorkerContexts::Current());
  });
  while (step != 1) std::this_thread::yield();
  contexts_.del();
  contexts_.create(context_, 1);
  step = 2;
  worker.join();
  EXPECT_TRUE(held);
  EXPECT_EQ(contexts_.free(), 1);
}

namespace {
// A display driver that counts the spans' calls and gives a context when told.
struct SpanRecorder : DisplayDriver {
  std::atomic<int> begins{0}, ends{0};
  std::atomic<bool> gives{true};
  Bool threadBeginGpuUse() override {
    begins++;
    return gives;
  }
  void threadEndGpuUse() override { ends++; }
};
}  // namespace

// One span a thread: a second begin is nothing, the thread's end ends a span it left open, an
// end without a span is nothing, and a driver that gave no context gets no end.
TEST(GpuUseThreadedSpans, CallsReachTheDriver) {
  SpanRecorder driver;
  D.use(&driver);
  Thread open_span([](Thread &) {
    ThreadBeginGpuUse();
    ThreadBeginGpuUse();
    return false;
  });
  open_span.wait();
  EXPECT_EQ(driver.begins, 1);
  EXPECT_EQ(driver.ends, 1);
  Thread no_span([](Thread &) {
    ThreadEndGpuUse();
    return false;
  });
  no_span.wait();
  EXPECT_EQ(driver.ends, 1);
  driver.gives = false;
  Thread refused([](Thread &) {
    ThreadBeginGpuUse();
    ThreadEndGpuUse();
    return false;
  });
  refused.wait();
  EXPECT_EQ(driver.begins, 2);
  EXPECT_EQ(driver.ends, 1);
  D.use(nullptr);
}
