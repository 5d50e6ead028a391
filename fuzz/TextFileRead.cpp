// Text readers over arbitrary bytes in every encoding: the first byte picks the encoding (or
// detection from the mark) and the order of readers; the rest is the text. Every reader must
// stop at the end of the data and never read before its start.
#include <cstdint>
#include <cstdlib>

#include "file/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  Int encoding = Int(data[0] % 5) - 1;  // -1: from the mark
  TextFile t;
  if (!t.readMem(data + 1, Int(size - 1), encoding)) std::abort();
  Str line;
  Str8 narrow;
  for (Int step = 0; !t.end(); step++) {
    Long before = t.file.pos();
    switch ((data[0] / 5 + step) % 7) {
      case 0: t.getWord(); break;
      case 1: t.getQuoted(); break;
      case 2: t.getLine(line); break;
      case 3: t.getLine(narrow); break;
      case 4:
        if (t.blockBegin()) {
          while (t.nextInBlock()) t.getVec();
        }
        break;
      case 5: t.skipBlock(); break;
      case 6: t.getChar(); break;
    }
    if (t.file.pos() <= before && !t.end()) std::abort();  // every step moves on
  }
  t.rewind();
  t.getAll(line);
  return 0;
}
