// Parameter records over arbitrary bytes: the first byte picks the record version put in front
// of the rest (0-4) or the fixed-field form (5). A failed load must leave the cleared
// parameter; a loaded one must keep its identifier list whole and survive a save and a reload
// unchanged. Enumerations are only looked up among those cached, never loaded by a name the
// input gives.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cache/Enum.h"
#include "file/File.h"
#include "game/Param.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  UInt mode = Enums.mode(CACHE_FIND_ONLY);
  std::vector<uint8_t> stream = {uint8_t(data[0] % 6)};
  stream.insert(stream.end(), data + 1, data + size);
  Param p;
  if (stream[0] == 5) {
    File f(stream.data() + 1, Int(stream.size() - 1));
    p.loadFixed(f);
  } else {
    File f(stream.data(), Int(stream.size()));
    if (!p.load(f) && (p.type || p.name.length() || p.text.length() || p.enum_type)) std::abort();
  }
  if (p.type == PARAM_ID_ARRAY && p.text.length() % 8) std::abort();
  File out;
  out.writeMem();
  if (!p.save(out)) std::abort();
  out.pos(0);
  Param back;
  if (!back.load(out) || ParamCompare(p, back) != 0) std::abort();
  Enums.mode(mode);
  return 0;
}
