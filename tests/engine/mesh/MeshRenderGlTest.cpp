// A mesh render's buffers on Mesa's llvmpipe: at the first bind the processor copies go up, and
// the GL buffers then hold exactly the packed bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl/GlCalls.h"
#include "gl/GlGpuBuffer.h"
#include "graphics/Display.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "support/GlTest.h"

using namespace XN;

namespace {
// The first bytes of a buffer's GL buffer after its bind (which uploads it), mapped for reading.
std::vector<Byte> GlBufferBytes(GpuBuffer &buffer, UInt target, Long bytes) {
  std::vector<Byte> out(size_t(bytes), 0);
  UInt name = GlGpuBufferBind(buffer, target);
  EXPECT_NE(name, 0u);
  Gl->BindBuffer(GL_COPY_READ_BUFFER, name);
  const void *p = Gl->MapBufferRange(GL_COPY_READ_BUFFER, 0, bytes, GL_MAP_READ_BIT);
  if (p) std::memcpy(out.data(), p, size_t(bytes));
  Gl->UnmapBuffer(GL_COPY_READ_BUFFER);
  return out;
}
}  // namespace

class MeshRenderGl : public XNTest::GlTest {};

TEST_F(MeshRenderGl, UploadedBuffersHoldThePackedBytes) {
  ASSERT_TRUE(D.create());
  {
    const Int n = 65;
    MeshBase m(n * n, 0, 0, (n - 1) * (n - 1), VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_UV0 | VERTEX_COLOR);
    for (Int i = 0; i < n * n; i++) {
      m.position[i] = Vec(Flt(i % n), 0, Flt(i / n));
      m.normal[i] = Vec(0, 1, 0);
      m.tangent[i] = Vec(1, 0, 0);
      m.uv0[i] = Vec2(Flt(i % n) / n, Flt(i / n) / n);
      m.color[i] = Color(Byte(i), Byte(i >> 8), 3, 255);
    }
    for (Int y = 0; y + 1 < n; y++)
      for (Int x = 0; x + 1 < n; x++) m.quadVertices[y * (n - 1) + x] = VecI4(y * n + x, y * n + x + 1, (y + 1) * n + x + 1, (y + 1) * n + x);
    MeshRender r;
    ASSERT_TRUE(r.create(m, 0xFFFFFFFF, false, true));
    Long vtx_bytes = Long(r.vtxSize()) * r.vtxs(), ind_bytes = Long(r.indexBuffer.indNum) * r.indexBuffer.indexBytes();
    const Byte *v = r.vertexBuffer.lockRead();
    std::vector<Byte> packed(v, v + vtx_bytes);
    r.vertexBuffer.unlockRead();
    const Byte *ind = r.indexBuffer.lockRead();
    std::vector<Byte> indices(ind, ind + ind_bytes);
    r.indexBuffer.unlockRead();

    EXPECT_EQ(GlBufferBytes(*r.vertexBuffer.buffer, GL_ARRAY_BUFFER, vtx_bytes), packed);
    EXPECT_EQ(GlBufferBytes(*r.indexBuffer.buffer, GL_ELEMENT_ARRAY_BUFFER, ind_bytes), indices);
  }
  D.del();
}
