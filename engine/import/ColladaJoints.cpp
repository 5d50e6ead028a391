// Which COLLADA nodes are joints, their numbers, the skins' joint maps, the world matrices and
// the skeleton made of the joints.
#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "import/ColladaBuild.h"
#include "import/ColladaDocument.h"
#include "string/TextCompare.h"

namespace XN {
// Whether a keyed value differs from the first key's in some component (values past the end of
// a source read as 0).
static Bool ColladaChannelMoves(const ColladaChannel &c) {
  size_t keys = c.times->floats.size();
  for (const ColladaSource *values : c.values) {
    if (!values || keys < 2) continue;
    size_t stride = size_t(values->stride), n = values->floats.size();
    // Past the end of the floats every key reads as zeros: one such key is enough to compare.
    for (size_t at = stride, end = std::min(keys * stride, n + stride); at < end; at++) {
      Flt first = at % stride < n ? values->floats[at % stride] : 0, v = at < n ? values->floats[at] : 0;
      if (std::fabs(v - first) > 0.001f) return true;
    }
  }
  return false;
}

static Bool ColladaMatricesDiffer(const Matrix &a, const Matrix &b) {
  const Vec *va = &a.x, *vb = &b.x;
  for (Int r = 0; r < 4; r++)
    if (std::fabs(va[r].x - vb[r].x) > 0.001f || std::fabs(va[r].y - vb[r].y) > 0.001f || std::fabs(va[r].z - vb[r].z) > 0.001f) return true;
  return false;
}

static Bool ColladaAnimated(ColladaNode &node) {
  for (const ColladaChannel *c : node.channels)
    if (ColladaChannelMoves(*c)) return true;
  if (node.channels.empty()) return false;
  ColladaEvaluateNode(node, 0);
  Bool moved = ColladaMatricesDiffer(node.current, node.bind_local);
  node.current = node.bind_local;
  return moved;
}

// Whether the node or a node below it carries an instance or is a joint.
static Bool ColladaHoldsContent(const ColladaNode &node) {
  if (node.joint || !node.geometries.empty() || !node.controllers.empty()) return true;
  for (const auto &child : node.children)
    if (ColladaHoldsContent(*child)) return true;
  return false;
}

void ColladaMarkJoints(ColladaDocument &document) {
  document.eachNodeUp([&](ColladaNode &node) {
    if (node.joint || !node.sid.length()) return;
    for (const auto &controller : document.controllers)
      for (const auto &skin : controller->skins)
        if (skin->joint_names)
          for (const Str8 &name : skin->joint_names->names)
            if (!Compare(name, node.sid)) {
              node.joint = true;
              return;
            }
  });
  document.eachNodeUp([&](ColladaNode &node) {
    if (node.joint) return;
    Bool below = !node.geometries.empty() || !node.controllers.empty();
    for (const auto &child : node.children) below = below || ColladaHoldsContent(*child);
    if (below && ColladaAnimated(node)) node.joint = true;
  });
}

Bool ColladaNumberJoints(ColladaDocument &document) {
  document.joints.clear();
  document.eachNode([&](ColladaNode &node) {
    if (!node.joint) return;
    node.joint_index = Int(document.joints.size());
    document.joints.push_back(&node);
  });
  for (const auto &controller : document.controllers)
    for (const auto &skin : controller->skins)
      if (skin->joint_names && skin->joint_names->names.size() > 254) return false;  // its influences name joints by byte too
  return document.joints.size() <= 254;
}

void ColladaMapSkinJoints(ColladaDocument &document) {
  for (const auto &controller : document.controllers)
    for (const auto &skin : controller->skins)
      if (skin->joint_names) skin->joint_map.assign(skin->joint_names->names.size(), 0);
  for (ColladaNode *node : document.joints) {
    if (!node->sid.length()) continue;
    for (const auto &controller : document.controllers)
      for (const auto &skin : controller->skins)
        if (skin->joint_names)
          for (size_t k = 0; k < skin->joint_names->names.size(); k++)
            if (!Compare(skin->joint_names->names[k], node->sid)) skin->joint_map[k] = Byte(node->joint_index);
  }
}

void ColladaWorldMatrices(ColladaDocument &document) {
  document.eachNode([](ColladaNode &node) {
    if (node.parent)
      node.bind_local.mul(node.parent->world, node.world);
    else
      node.world = node.bind_local;
    node.current = node.bind_local;
  });
}

// The joint index of the nearest node above node that is a joint, -1 for none.
static Int ColladaParentJoint(const ColladaNode &node) {
  for (const ColladaNode *up = node.parent; up; up = up->parent)
    if (up->joint_index >= 0) return up->joint_index;
  return -1;
}

void ColladaBuildSkeleton(ColladaDocument &document, Skeleton &skeleton, ImportAnimation *animation) {
  skeleton.del();
  skeleton.bones.setNum(Int(document.joints.size()));
  for (Int i = 0; i < skeleton.bones.elms(); i++) {
    const ColladaNode &node = *document.joints[size_t(i)];
    SkelBone &bone = skeleton.bones[i];
    bone.setName(Str8(node.name));
    bone.pos = node.world.pos;
    bone.dir = node.world.x;
    bone.perp = node.world.y;
    bone.fix();
    Int parent = ColladaParentJoint(node);
    bone.parent = parent < 0 ? SkelNoBone : Byte(parent);
  }
  skeleton.setBoneLengths();
  if (animation) ColladaBuildAnimation(document, *animation, skeleton);
}
}  // namespace XN
