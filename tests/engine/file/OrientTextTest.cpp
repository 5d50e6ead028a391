/*
 * Checks how orientations are saved as text nodes: each save appends named nodes to the list it is
 * given, with the vector's components as comma-separated text.
 */
#include <gtest/gtest.h>

#include "file/TextNode.h"
#include "math/Orient.h"
#include "support/StrText.h"

using namespace XN;

TEST(OrientText, NodesInOrder) {
  Memc<TextNode> nodes;
  nodes.New().name = u"Before";  // appended after what is there
  const OrientP o(Vec(0, 0, 1), Vec(0.6f, 0.8f, 0), Vec(1.5f, -2, 1234567));
  // The cast picks the base class save, which adds Dir and Perp only; the full save then adds Dir,
  // Perp and Pos, making 1 + 2 + 3 = 6 nodes.
  static_cast<const Orient &>(o).save(nodes);
  o.save(nodes);
  const char16_t *names[] = {u"Before", u"Dir", u"Perp", u"Dir", u"Perp", u"Pos"};
  ASSERT_EQ(nodes.elms(), 6);
  for (Int i = 0; i < 6; i++) EXPECT_EQ(XNTest::Chars(nodes[i].name), names[i]) << i;
  EXPECT_EQ(XNTest::Chars(nodes[1].value), u"0, 0, 1");
  EXPECT_EQ(XNTest::Chars(nodes[2].value), u"0.6, 0.8, 0");
  EXPECT_EQ(XNTest::Chars(nodes[5].value), u"1.5, -2, 1234567");
  EXPECT_EQ(nodes[5].nodes.elms(), 0);
}
