#pragma once
// A node of the engine's text-data tree: its name (empty for an unnamed list item), its value
// and its child nodes in order. The nodes own their children. The text-data readers and writers
// (TextData, file/TextData.h) build on it; text forms of values append nodes to a list of them.
// A tree is used by one thread at a time.
//
// The node readers each take a TextNest: they recurse once per nesting level, so past
// TextNestLimit levels a reader marks the nest failed and returns 0 (as at the end of the
// text), and every enclosing reader stops there. A reader that meets a form it cannot read on
// marks the nest failed the same way.
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "string/CharType.h"
#include "string/Str.h"

namespace XN {
class TextFile;
struct XmlNode;

// Nodes nested deeper than this fail a load.
constexpr Int TextNestLimit = 512;

// The state a read carries down the levels of one tree.
struct TextNest {
  Int depth = 0;
  Bool failed = false;
  Str run;  // scratch for the word being read

  // One level down: false (and failed) past the limit.
  Bool enter() {
    if (depth >= TextNestLimit) failed = true;
    else depth++;
    return !failed;
  }
  void leave() { depth--; }
  // Marks the read failed; gives 0, the character that ends every enclosing reader.
  Char fail() {
    failed = true;
    return 0;
  }
};

// A word character of the text form and of JSON: letters, digits, '_', '-' and '.'.
inline Bool TextWordChar(Char c) { return CharType(c) == CT_WORD || c == '-' || c == '.'; }

struct TextNode {
  Str name, value;
  Memc<TextNode> nodes;

  TextNode() = default;
  // From an XML element: one named leaf per attribute, one node per child element, and, when
  // the element has text, a last unnamed node whose unnamed leaves hold the words in order.
  explicit TextNode(const XmlNode &xml);

  // One node of each syntax (file/TextData.h describes them); first is its first character,
  // already read. Each gives the character that follows the node.
  Char load(TextFile &f, Bool unnamed, Char first, TextNest &nest);
  Char loadJSON(TextFile &f, Bool unnamed, Char first, TextNest &nest);
  // indent: the column of the key that owns this node; column: the spaces since the last line
  // break, kept up to date as the node reads on.
  Char loadYAML(TextFile &f, Bool unnamed, Char first, Int indent, Int &column, TextNest &nest);
  // Writes the node in the engine's text form at the file's depth (an unnamed node as a list
  // item); gives the file's ok flag, false at once when a child fails.
  Bool save(TextFile &f, Bool unnamed) const;

  TextNode *findNode(const Str &name, Int i = 0);
  TextNode &getNode(const Str &name);  // added with that name when missing
};

// The i-th node named name (without regard to case), or null; null at once when i is not below
// the number of nodes.
TextNode *FindNode(Memp<TextNode> nodes, const Str &name, Int i = 0);
// The first node named name, added at the end when there is none.
TextNode &GetNode(Memp<TextNode> nodes, const Str &name);
inline TextNode *FindNode(Memc<TextNode> &nodes, const Str &name, Int i = 0) { return FindNode(Memp<TextNode>(nodes), name, i); }
inline TextNode &GetNode(Memc<TextNode> &nodes, const Str &name) { return GetNode(Memp<TextNode>(nodes), name); }
}  // namespace XN
