// Vertex- and index-buffer file forms over arbitrary bytes, on the memory device: the first byte
// picks the form. A load either fails with the buffer deleted, or gives a buffer whose byte size
// is what the file held, which saves back to the same bytes (an empty one to its header).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"

namespace {
template <typename Buffer> void Check(Buffer &b, const uint8_t *data, size_t size, XN::Long bytes_of(const Buffer &)) {
  using namespace XN;
  File f(data, Int(size));
  if (!b.load(f)) {
    if (b.buffer || bytes_of(b)) std::abort();
    return;
  }
  Long used = f.pos();
  File out;
  out.writeMem();
  if (!b.save(out) || out.size() < bytes_of(b) || out.size() > used) std::abort();
  std::vector<uint8_t> saved(size_t(out.size()));
  out.pos(0);
  out.get(saved.data(), Int(saved.size()));
  // An empty index buffer forgets its width; everything else saves as it was read.
  if (bytes_of(b) && std::memcmp(saved.data() + 1, data + (used - out.size()) + 1, saved.size() - 1) != 0) std::abort();
}
}  // namespace

// The memory device for the whole run, in a global so the leak checker sees it still reachable.
XN::MemoryGl *BufferLoadGl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  if (!BufferLoadGl) BufferLoadGl = new MemoryGl;
  if (!D.created()) D.create();
  if (data[0] & 1) {
    VertexBuffer vb;
    Check<VertexBuffer>(vb, data + 1, size - 1, [](const VertexBuffer &b) { return Long(b.vtxSize) * b.vtxNum; });
  } else {
    IndexBuffer ib;
    Check<IndexBuffer>(ib, data + 1, size - 1, [](const IndexBuffer &b) { return Long(b.indNum) * b.indexBytes(); });
  }
  GlUploadStep(1LL << 40);
  GlDeleteQueued();
  BufferLoadGl->clearCalls();
  return 0;
}
