#pragma once
// SplitPart: one group of faces while skinned geometry is cut into groups of at most 60 bone
// values (MeshRender::create, mesh/MeshRenderSplit.cpp). A corner's bone byte counts only
// where its weight byte is not 0; without weights (null) every byte counts.
#include "math/Vec4.h"

namespace XN {
struct SplitPart {
  Int boneCount = 0;  // distinct bone values the group uses
  Int tempCount = 0;  // entries of temp for the face last tried
  Bool used[256] = {};
  Byte temp[16] = {};

  // Lists the face's counted bone values the group does not use yet, corners from the last,
  // without changing the group; true when the group can take them (60 values at most). More
  // than 16 new values, which a face of four corners cannot give, stops the program.
  Bool addTemp(const VecB4 bones[], const VecB4 weights[], Int corners);
  // Marks the face's counted bone values used, counting the new ones.
  void add(const VecB4 bones[], const VecB4 weights[], Int corners);
};
}  // namespace XN
