// SplitPart: the bone values of one group of faces.
#include "mesh/SplitPart.h"

#include "mesh/MeshRender.h"
#include "services/ErrorExit.h"

namespace XN {
namespace {
// Calls use(bone) for every counted bone byte of the corners, the last corner first.
template <typename Use> void EachCountedBone(const VecB4 bones[], const VecB4 weights[], Int corners, Use use) {
  for (Int c = corners - 1; c >= 0; c--)
    for (Int k = 0; k < 4; k++)
      if (!weights || (&weights[c].x)[k]) use((&bones[c].x)[k]);
}
}  // namespace

Bool SplitPart::addTemp(const VecB4 bones[], const VecB4 weights[], Int corners) {
  tempCount = 0;
  EachCountedBone(bones, weights, corners, [&](Byte b) {
    if (used[b]) return;
    for (Int i = 0; i < tempCount; i++)
      if (temp[i] == b) return;
    if (tempCount == Elms(temp)) ErrorExit(u"SplitPart.addTemp");
    temp[tempCount++] = b;
  });
  return boneCount + tempCount <= MeshRenderMaxBones;
}

void SplitPart::add(const VecB4 bones[], const VecB4 weights[], Int corners) {
  EachCountedBone(bones, weights, corners, [&](Byte b) {
    if (!used[b]) used[b] = true, boneCount++;
  });
}
}  // namespace XN
