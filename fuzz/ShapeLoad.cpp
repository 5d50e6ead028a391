// Shape file forms over arbitrary bytes: a failed load leaves none; a load that succeeds read
// exactly the header and the kind's fields, and saving the shape again gives those bytes back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "geometry/Shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  File f(data, Int(size));
  Shape shape(Ball(1, Vec(2, 3, 4)));
  if (!shape.load(f)) {
    if (shape.type != SHAPE_NONE) std::abort();
    return 0;
  }
  const Int bytes = ShapeTypeBytes(shape.type);
  if (shape.type >= SHAPE_NUM || f.pos() != 2 + bytes) std::abort();
  File out;
  out.writeMem();
  if (!shape.save(out) || out.size() != 2 + bytes || std::memcmp(out.memData(), data, size_t(out.size())) != 0) std::abort();
  return 0;
}
