// LoadIndexes over arbitrary bytes: the first input byte picks the index count, the rest is the
// packed stream. A load either refuses the stream or fills exactly count indexes that read back
// through SaveIndexes at the same width.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "file/PackedIndexes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  XN::Int count = data[0];
  XN::File f(data + 1, XN::Int(size - 1));
  std::vector<XN::UInt> index(count + 1, 0xDEADBEEF);  // one guard entry past the end
  if (!XN::LoadIndexes(f, index.data(), count)) return 0;
  if (index[count] != 0xDEADBEEF) abort();
  XN::Int bytes = data[1] / 8;
  if (f.pos() != 1 + XN::Long(count) * bytes) abort();
  // The widest index fits the width, so saving for as many elements reproduces the bytes.
  XN::Int elms = bytes == 4 ? 0 : 1 << (8 * bytes);
  XN::File out;
  out.writeMem();
  if (!XN::SaveIndexes(out, index.data(), count, elms) || out.size() != f.pos() ||
      memcmp(out.memData(), data + 1, size_t(out.size())))
    abort();
  return 0;
}
