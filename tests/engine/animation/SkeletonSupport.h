#pragma once
// Skeletons built by hand for the skeleton tests.
#include <vector>

#include "animation/Skeleton.h"

namespace XNTest {
struct TestBone {
  XN::CChar8 *name;
  XN::Int parent;  // -1 for none
  XN::Vec pos = XN::Vec(0, 0, 0);
  XN::Vec dir = XN::Vec(0, 0, 1);
  XN::Flt length = 0.3f;
  XN::Byte flag = 0;
};

// The bones in order as given (parents are not checked, children lists are not made).
inline XN::Skeleton TestSkeleton(const std::vector<TestBone> &bones) {
  XN::Skeleton s;
  s.bones.setNum(XN::Int(bones.size()));
  XN::Int i = 0;
  for (const TestBone &b : bones) {
    XN::SkelBone &bone = s.bones[i++];
    bone.setName(b.name);
    bone.parent = b.parent < 0 ? XN::SkelNoBone : XN::Byte(b.parent);
    bone.pos = b.pos;
    bone.dir = b.dir;
    bone.perp = b.dir.y == 0 ? XN::Vec(0, 1, 0) : XN::Vec(0, 0, 1);
    bone.length = b.length;
    bone.flag = b.flag;
  }
  return s;
}

// A binding element in the skeleton's cache, made without loading an animation.
inline void AddUnboundBinding(XN::Skeleton &s, const char16_t *name) {
  XN::UInt mode = s.skelAnims.mode(XN::CACHE_DUMMY_ALWAYS);
  s.skelAnims.get(name);
  s.skelAnims.mode(mode);
}
}  // namespace XNTest
