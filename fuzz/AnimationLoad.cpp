// Animation files over arbitrary bytes: the first byte below 128 picks a version (0-8) that
// follows the magic "ANIM" in front of the rest, 128 and above passes the rest as it is. An
// animation that does not load is empty; one that loads has terminated names and saves to bytes
// that load and save again unchanged.
#include <cstdint>
#include <vector>

#include "SavesAgain.h"
#include "animation/Animation.h"
#include "file/File.h"
#include "Require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  std::vector<uint8_t> stream;
  if (data[0] < 128) stream = {'A', 'N', 'I', 'M', uint8_t(data[0] % 9)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Animation a;
  if (!a.load(f)) {
    Require(!a.bones.elms() && !a.events.elms() && a.keys.empty() && !a.flags && a.length == 0);
    return 0;
  }
  for (const AnimBone &b : a.bones) Require(!b.name[BoneNameSize - 1]);
  for (const AnimEvent &e : a.events) Require(!e.name[BoneNameSize - 1]);
  SavesAgainUnchanged(a);
  return 0;
}
