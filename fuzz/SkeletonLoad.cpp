// Skeleton files over arbitrary bytes: the first byte below 128 picks a version (0-5) that follows
// the magic "SKEL" in front of the rest, 128 and above passes the rest as it is. A skeleton that
// does not load is empty; one that loads keeps its bones ordered parents first with valid
// children lists and points on valid bones, terminated names, survives shaping and
// classification, and saves to bytes that load back to the same bytes.
#include <cstdint>
#include <vector>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "Require.h"

namespace {
std::vector<uint8_t> SkeletonSaved(const XN::Skeleton &s) {
  XN::File f;
  f.writeMem();
  Require(s.save(f));
  const XN::Byte *bytes = f.memData();
  return std::vector<uint8_t>(bytes, bytes + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  std::vector<uint8_t> stream;
  if (data[0] < 128) stream = {'S', 'K', 'E', 'L', uint8_t(data[0] % 6)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Skeleton s;
  if (!s.load(f)) {
    Require(!s.bones.elms() && !s.points.elms());
    return 0;
  }
  Require(s.bonesOrdered());
  for (const SkelBone &b : s.bones) Require(!b.name[31]);
  for (const SkelPoint &p : s.points) Require(!p.name[31]);
  std::vector<uint8_t> saved = SkeletonSaved(s);
  Skeleton back;
  File again(saved.data(), Int(saved.size()));
  Require(back.load(again) && SkeletonSaved(back) == saved);
  back.setBoneTypes();
  back.setBoneShapes();
  Require(back.bonesOrdered() && back.boneDistance(0, back.bones.elms() - 1) >= 0);
  return 0;
}
