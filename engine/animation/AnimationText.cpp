// The animation's text form (written only): flags, length, bones, events and key sets as
// text-data nodes.
#include "animation/Animation.h"
#include "file/TextNode.h"
#include "string/NumberText.h"

namespace XN {
namespace {
void AddValueNode(Memp<TextNode> nodes, CChar *name, const Str &value) {
  TextNode &node = nodes.New();
  node.name = name;
  node.value = value;
}
Str FltText(Flt value) { return TextDbl(value, -6); }

// A list node with a node per record that fill(node, record) completes; nothing without records.
template <typename Record, typename Fill> void AddListNode(Memp<TextNode> nodes, CChar *name, const Mems<Record> &records, Fill fill) {
  if (!records.elms()) return;
  TextNode &list = nodes.New();
  list.name = name;
  for (const Record &r : records) fill(list.nodes.New(), r);
}
// A list node with an unnamed node per key: its "time" and the value nodes value(key) adds.
template <typename Key, typename Value> void AddKeysNode(Memp<TextNode> nodes, CChar *name, const Mems<Key> &keys, Value value) {
  AddListNode(nodes, name, keys, [&](TextNode &node, const Key &key) {
    AddValueNode(node.nodes, u"time", FltText(key.time));
    value(node.nodes, key);
  });
}

void AddKeySet(Memp<TextNode> nodes, const AnimKeys &k) {
  AddKeysNode(nodes, u"Orientations", k.orns, [](Memp<TextNode> n, const AnimKeys::Orn &o) {
    AddValueNode(n, u"orn.dir", o.orn.dir.asText(-6));
    AddValueNode(n, u"orn.perp", o.orn.perp.asText(-6));
  });
  AddKeysNode(nodes, u"Positions", k.poss, [](Memp<TextNode> n, const AnimKeys::Pos &p) { AddValueNode(n, u"pos", p.pos.asText(-6)); });
  AddKeysNode(nodes, u"Scales", k.scales, [](Memp<TextNode> n, const AnimKeys::Scale &s) { AddValueNode(n, u"scale", s.scale.asText(-6)); });
}

}  // namespace

void Animation::save(Memp<TextNode> nodes) const {
  AddValueNode(nodes, u"Linear", linear() ? u"1" : u"0");
  AddValueNode(nodes, u"Loop", loop() ? u"1" : u"0");
  AddValueNode(nodes, u"Length", FltText(length));
  AddListNode(nodes, u"Bones", bones, [](TextNode &node, const AnimBone &b) {
    node.name = b.name;
    AddKeySet(node.nodes, b.keys);
  });
  AddListNode(nodes, u"Events", events, [](TextNode &node, const AnimEvent &e) {
    node.name = e.name;
    AddValueNode(node.nodes, u"Time", FltText(e.time));
  });
  TextNode &root = nodes.New();
  root.name = u"Keys";
  AddKeySet(root.nodes, keys);
}
}  // namespace XN
