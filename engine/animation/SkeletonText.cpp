// The skeleton's text form (written only): bones and points as text-data nodes.
#include "animation/Skeleton.h"
#include "file/TextNode.h"
#include "string/NumberText.h"

namespace XN {
namespace {
void AddValueNode(Memc<TextNode> &nodes, CChar *name, const Str &value) {
  TextNode &node = nodes.New();
  node.name = name;
  node.value = value;
}

// A node named after the record, holding its orientation nodes.
TextNode &AddRecordNode(TextNode &list, const OrientP &orient, CChar8 *name) {
  // Callers append their own value nodes to the returned node, so these follow the orientation
  // nodes. The reference is used only until the next record is added to the list.
  TextNode &node = list.nodes.New();
  node.name = name;
  orient.save(node.nodes);
  return node;
}
}  // namespace

void Skeleton::save(Memp<TextNode> nodes) const {
  // Without bones no Bones node is written at all, rather than an empty one.
  if (bones.elms()) {
    TextNode &list = nodes.New();
    list.name = u"Bones";
    for (const SkelBone &b : bones) {
      // The children range and shape are left out: sortBones and setBoneShapes compute them.
      TextNode &node = AddRecordNode(list, b, b.name);
      AddValueNode(node.nodes, u"Length", TextDbl(b.length, -6));
      AddValueNode(node.nodes, u"Width", TextDbl(b.width, -6));
      AddValueNode(node.nodes, u"Frac", TextDbl(b.frac, -6));
      AddValueNode(node.nodes, u"Flag", TextInt(Int(b.flag)));
      // Links are written as names, not indices. A root's parent is 255, so with 40 bones it fails
      // this test and gets no Parent node.
      if (b.parent < bones.elms()) AddValueNode(node.nodes, u"Parent", Str(bones[b.parent].name));
    }
  }
  if (points.elms()) {
    TextNode &list = nodes.New();
    list.name = u"Points";
    for (const SkelPoint &p : points) {
      TextNode &node = AddRecordNode(list, p, p.name);
      // An unattached point likewise gets no Bone node.
      if (p.bone < bones.elms()) AddValueNode(node.nodes, u"Bone", Str(bones[p.bone].name));
    }
  }
}
}  // namespace XN
