/*
 * Exercises buffer creation, deferred uploads and deletes, and the sampler, framebuffer and stream
 * helpers against MemoryGl, which records calls and keeps buffer contents in memory. Tests
 * construct a MemoryGl before making GL objects, because those objects reach the device through
 * process-wide state such as Gl and GlDev. Buffer data waits in an upload queue until a bind or an
 * upload step, and deleted names wait in another queue until GlDeleteQueued. Both queues outlive a
 * single test, so what one test leaves there can reach the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl/GlBuffer.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlProgram.h"
#include "gl/GlSamplerCache.h"
#include "gl/GlStreamBuffer.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "thread/Thread.h"

using namespace XN;

namespace {
std::vector<GL_FUNCTION> RecordedCalls(const MemoryGl &gl) { return std::vector<GL_FUNCTION>(gl.calls().begin(), gl.calls().end()); }
}  // namespace

TEST(MemoryGl, RecordsTheCallSequenceOfADraw) {
  MemoryGl gl;
  EXPECT_EQ(GlDev.caps.maxSamples, 8);
  const float vertices[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  GlBuffer buffer;
  ASSERT_TRUE(buffer.create(GPU_BUFFER_VERTEX, sizeof(vertices), vertices));
  GlProgram program;
  ASSERT_TRUE(program.create("vs", "ps"));
  gl.clearCalls();
  UInt vao = 0;
  Gl->GenVertexArrays(1, &vao);
  Gl->BindVertexArray(vao);
  Gl->UseProgram(program.glName());
  buffer.bind();
  Gl->VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  Gl->DrawArrays(GL_TRIANGLES, 0, 3);
  buffer.bind();  // unchanged: only bound again
  // The buffer was created before clearCalls, yet its GenBuffers and BufferData show up here:
  // create only stores the data, and the first bind makes the name and uploads. The second bind
  // adds just the final BindBuffer.
  EXPECT_EQ(RecordedCalls(gl), (std::vector<GL_FUNCTION>{GL_FN_GenVertexArrays, GL_FN_BindVertexArray, GL_FN_UseProgram,
                                                  GL_FN_GenBuffers, GL_FN_BindBuffer, GL_FN_BufferData,
                                                  GL_FN_VertexAttribPointer, GL_FN_DrawArrays, GL_FN_BindBuffer}));
  const Memc<Byte> *bytes = gl.buffer(buffer.glName());
  ASSERT_NE(bytes, nullptr);
  ASSERT_EQ(bytes->elms(), Int(sizeof(vertices)));
  EXPECT_EQ(std::memcmp(bytes->data(), vertices, sizeof(vertices)), 0);
  buffer.del();
  EXPECT_EQ(gl.buffers(), 1);  // deleted by the main thread after the frame
  EXPECT_EQ(GlDeleteQueued(), 1);
  EXPECT_EQ(gl.buffers(), 0);
}

TEST(MemoryGl, DeletesTheNamesQueuedInItsLifeAndKeepsTheOnesBefore) {
  // A texture name another table queued before the memory device: set aside while it lives.
  GlDeleteLater(GPU_OBJECT_TEXTURE, 12345);
  {
    MemoryGl gl;
    // Zero, because the name queued before gl existed is not counted or deleted through this
    // table.
    EXPECT_EQ(GlDeleteQueued(), 0);
    GlBuffer buffer;
    ASSERT_TRUE(buffer.create(GPU_BUFFER_VERTEX, 16));
    buffer.bind();
    ASSERT_NE(buffer.glName(), 0u);
    buffer.del();  // queued after the last flush, as a fixture's member deleted after its TearDown
    EXPECT_EQ(gl.buffers(), 1);
  }
  // By now gl is destroyed and has taken its own buffer's name off the queue. The lock covers the
  // direct reads of the shared list.
  SyncLocker lock(D.lock);
  ASSERT_EQ(GlDev.uploads.dead.elms(), 1);  // only the previous table's name, for that table
  EXPECT_EQ(GlDev.uploads.dead[0].kind, GPU_OBJECT_TEXTURE);
  EXPECT_EQ(GlDev.uploads.dead[0].name, 12345u);
  GlDev.uploads.dead.clear();  // no table of this process made it
}

TEST(MemoryGl, CachesAndStreamsWithoutGl) {
  MemoryGl gl;
  GlSamplerCache samplers;
  GlSamplerDesc desc;
  EXPECT_EQ(samplers.get(desc), samplers.get(desc));
  GlFramebufferCache framebuffers;
  GlAttachments set;
  set.color[0].texture = 7;
  set.color[0].target = GL_TEXTURE_2D;
  UInt f = framebuffers.get(set);
  EXPECT_NE(f, 0u);
  EXPECT_EQ(framebuffers.get(set), f);
  // Forgetting texture 7 drops the cached framebuffer that has it attached, so the count returns
  // to zero.
  framebuffers.forget(7);
  EXPECT_EQ(framebuffers.framebuffers(), 0);
  GlStreamBuffer stream;
  ASSERT_TRUE(stream.create(16));
  const Byte data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // append returns the byte offset of the written data: 0, then 8, which fills the 16 bytes
  // exactly.
  EXPECT_EQ(stream.append(data, 8), 0);
  EXPECT_EQ(stream.append(data, 8), 8);
  EXPECT_EQ(std::memcmp(gl.buffer(stream.glName())->data() + 8, data, 8), 0);
  EXPECT_FALSE(GlBuffer().create(GPU_BUFFER_INDEX, 0));
  // 1LL << 31 is 2147483648, one more than a signed 32-bit size can hold.
  EXPECT_FALSE(GlBuffer().create(GPU_BUFFER_INDEX, 1LL << 31));
  samplers.clear();
  framebuffers.clear();
}

namespace {
struct Filler {
  GlBuffer *buffers;
  Int count;
};
Bool FillBuffers(Thread &thread) {
  Filler &f = *static_cast<Filler *>(thread.user());
  for (Int i = 0; i < f.count; i++) {
    // Taken anew for each buffer, so other users of D.lock can get in between two fills.
    SyncLocker locker(D.lock);
    Int value = i;
    if (!f.buffers[i].is()) f.buffers[i].create(GPU_BUFFER_VERTEX, sizeof(value));
    std::memcpy(f.buffers[i].lock(), &value, sizeof(value));
    // Unlocking queues the new contents for upload; the GL name stays 0 until that upload happens.
    f.buffers[i].unlock();
  }
  return false;
}
}  // namespace

TEST(GlUploadThreaded, WorkersFillWhileTheMainThreadUploads) {
  MemoryGl gl;
  constexpr Int N = 64;
  GlBuffer buffers[N];
  Filler filler{buffers, N};
  // The thread gets only a pointer to filler, so filler and buffers are declared first and outlive
  // it.
  Thread worker(FillBuffers, &filler);
  // The main thread runs bounded upload steps while the worker fills.
  while (!worker.wait(0)) GlUploadStep(8);
  // All 64 buffers hold 4 bytes each, 256 in total, so this budget drains whatever the bounded
  // steps left.
  GlUploadStep(1LL << 40);
  EXPECT_EQ(GlUploadsQueued(), 0);
  for (Int i = 0; i < N; i++) {
    ASSERT_NE(buffers[i].glName(), 0u) << i;
    const Memc<Byte> *bytes = gl.buffer(buffers[i].glName());
    ASSERT_NE(bytes, nullptr);
    Int value = -1;
    std::memcpy(&value, bytes->data(), sizeof(value));
    EXPECT_EQ(value, i);
  }
  for (GlBuffer &b : buffers) b.del();
  GlDeleteQueued();
}

TEST(GlUploads, StepIsBoundedAndKeepsQueueOrder) {
  MemoryGl gl;
  GlBuffer a, b, c;
  ASSERT_TRUE(a.create(GPU_BUFFER_VERTEX, 100));
  ASSERT_TRUE(b.create(GPU_BUFFER_VERTEX, 100));
  ASSERT_TRUE(c.create(GPU_BUFFER_VERTEX, 100));
  a.unlock();  // queued once only
  EXPECT_EQ(GlUploadsQueued(), 3);
  // The return value is the number of objects still queued: a goes up despite the zero budget,
  // leaving b and c.
  EXPECT_EQ(GlUploadStep(0), 2);  // at least one object per step
  EXPECT_NE(a.glName(), 0u);
  EXPECT_EQ(b.glName(), 0u);
  // The budget is checked before an object, not after: 100 is still below 150, so c is uploaded
  // too and the step ends at 200 bytes.
  EXPECT_EQ(GlUploadStep(150), 0);  // b reaches 100, then c
  c.del();
  b.unlock();
  b.bind();  // the first bind uploads and leaves the queue
  EXPECT_EQ(GlUploadsQueued(), 0);
  a.del();
  b.del();
  // One name each for a, b and c; uploading b a second time queued no extra name.
  EXPECT_EQ(GlDeleteQueued(), 3);
}
