// Text forms of orientations, members of the orientation types defined here so the geometry
// folder does not depend on the text-data tree.
#include "file/TextNode.h"
#include "math/Orient.h"
#include "memory/Memp.h"

namespace XN {
namespace {
void AddVecNode(Memp<TextNode> nodes, const char16_t *name, const Vec &v) {
  TextNode &node = nodes.New();
  node.name = name;
  node.value = v.asText(-6);
}
}  // namespace

void Orient::save(Memp<TextNode> nodes) const {
  AddVecNode(nodes, u"Dir", dir);
  AddVecNode(nodes, u"Perp", perp);
}

void OrientP::save(Memp<TextNode> nodes) const {
  Orient::save(nodes);
  AddVecNode(nodes, u"Pos", pos);
}
}  // namespace XN
