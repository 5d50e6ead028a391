// Enumeration streams over arbitrary bytes: an Enum is loaded from memory; when it loads, every
// element is looked up by name, id and key, and each look-up must give an index whose element
// matches (so stored orders that escape the checks show up as wrong or outside answers). The
// first byte picks the version put in front of the rest, so all three readers see most inputs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cache/Enum.h"
#include "string/TextCompare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  std::vector<uint8_t> stream = {'E', 'N', 'U', 'M', uint8_t(data[0] % 4)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Enum e;
  if (!e.load(f)) {
    if (e.elms() || e.name()[0]) std::abort();
    return 0;
  }
  for (Int i = 0; i < e.elms(); i++) {
    const EnumElm *elm = e.elm(i);
    if (!elm || std::strlen(elm->name) >= EnumNameSize) std::abort();
    Int by_name = e.find(elm->name);
    if (elm->name[0] && (by_name < 0 || Compare(e.elm(by_name)->name, elm->name))) std::abort();
    Int by_id = e.find(e.elmID(i));
    if (e.elmID(i).valid() && (by_id < 0 || e.elmID(by_id) != e.elmID(i))) std::abort();
    Int by_key = e.findKey(e.elmKey(i));
    if (e.elmKey(i) && (by_key < 0 || e.elmKey(by_key) != e.elmKey(i))) std::abort();
  }
  return 0;
}
