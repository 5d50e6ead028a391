// The GL device's frame record on the memory device: the draws and their primitives, the state
// setter calls issued and skipped by the render-state cache, the GL calls while a counter runs,
// each frame apart from the one before.
#include <gtest/gtest.h>

#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "graphics/GpuDraw.h"
#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"
#include "graphics/VtxDecl.h"
#include "graphics/VtxInd.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
class GlFrameRecordTest : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    const VtxElement pos[] = {{DECL_FLOAT2, USAGE_POSITION, 0, 0}};
    ASSERT_TRUE(decl_.create(pos, 1));
    ASSERT_TRUE(vb_.create(8, 12, false));
    ASSERT_TRUE(ib_.create(12, true, false));
    D.vtxDecl(&decl_);
    GpuStream(&vb_, 8);
    GpuIndices(&ib_);
    GlDev.frameEnd();  // what the set-up drew and set is the frame before
  }
  void TearDown() override {
    GpuStream(nullptr, 0);
    GpuIndices(nullptr);
    D.vtxDecl(nullptr);
    MemoryDisplay::TearDown();
  }

  VtxDecl decl_;
  VertexBuffer vb_;
  IndexBuffer ib_;
};

std::vector<Long> Numbers(const GlFrameRecord &r) { return {r.draws, r.primitives, r.statesIssued, r.statesSkipped, r.calls}; }
}  // namespace

TEST_F(GlFrameRecordTest, CountsTheFramesDrawsStatesAndCallsApart) {
  // A frame: three draws of 4, 2 and 3 primitives (one more asks for none and draws nothing); a
  // blend mode set twice and back, the depth test set to what it is.
  const Bool depth = D.depthOn;
  GpuDrawPrimitive(PRIM_TRIANGLE_LIST, 0, 4);
  GpuDrawIndexed(PRIM_TRIANGLE_LIST, 0, 2);
  GpuDrawIndexedRange(PRIM_LINE_LIST, 0, 6, 0, 3);
  GpuDrawPrimitive(PRIM_TRIANGLE_LIST, 0, 0);
  const Byte alpha = D.alpha(ALPHA_ADD);  // issued
  ASSERT_NE(alpha, ALPHA_ADD);
  D.alpha(ALPHA_ADD);                     // skipped
  D.alpha(alpha);                         // issued
  D.depth(depth);                         // skipped
  EXPECT_EQ(Numbers(GlDev.frameSoFar()), std::vector<Long>({3, 9, 2, 2, 0}));
  GlDev.frameEnd();
  EXPECT_EQ(Numbers(GlDev.frame()), std::vector<Long>({3, 9, 2, 2, 0}));
  EXPECT_EQ(Numbers(GlDev.frameSoFar()), std::vector<Long>({0, 0, 0, 0, 0}));

  // The next frame counts apart; a counter counts its GL calls as they are made.
  {
    GlCounter counter;
    GpuDrawPrimitive(PRIM_TRIANGLE_STRIP, 0, 5);
    D.alpha(ALPHA_ADD);
    EXPECT_EQ(GlDev.frameSoFar().calls, counter.total());
    EXPECT_GT(counter.total(), 1);
  }
  D.alpha(alpha);
  GlDev.frameEnd();
  const GlFrameRecord second = GlDev.frame();
  EXPECT_EQ(std::vector<Long>({second.draws, second.primitives, second.statesIssued, second.statesSkipped}),
            std::vector<Long>({1, 5, 2, 0}));
  EXPECT_GT(second.calls, 1);
}
