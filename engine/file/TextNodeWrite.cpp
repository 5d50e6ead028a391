// Writing the engine's text form.
#include "file/TextFile.h"
#include "file/TextNode.h"

namespace XN {
namespace {
// A non-empty run of word characters as it is; any other text (the empty one included) between
// backticks with '~' escapes. CR and the control characters other than tab and LF are left out.
void PutTextWord(TextFile &f, const Str &text) {
  Bool plain = text.length() > 0;
  for (Int i = 0; plain && i < text.length(); i++) plain = TextWordChar(text[i]);
  if (plain) {
    f.putText(text);
    return;
  }
  f.putChar(Char('`'));
  for (Int i = 0; i < text.length(); i++) {
    Char c = text[i];
    if (c == '\n') f.putChar(Char('~')).putChar(Char('n'));
    else if (c == '`' || c == '~') f.putChar(Char('~')).putChar(c);
    else if (c >= 32 || c == '\t') f.putChar(c);
  }
  f.putChar(Char('`'));
}

Bool AnyNamed(const Memc<TextNode> &nodes) {
  for (const TextNode &node : nodes) {
    if (node.name.length()) return true;
  }
  return false;
}

Bool AnyWithChildren(const Memc<TextNode> &nodes) {
  for (const TextNode &node : nodes) {
    if (node.nodes.elms()) return true;
  }
  return false;
}

// A block of named children: a line "{", each child on its lines one level deeper, then "}".
Bool PutTextBlock(TextFile &f, const Memc<TextNode> &nodes) {
  f.endLine().putIndent().putChar(Char('{')).endLine();
  f.depth++;
  for (const TextNode &child : nodes) {
    if (!child.save(f, false)) {
      f.depth--;
      return false;
    }
  }
  f.depth--;
  f.putIndent().putChar(Char('}'));
  return true;
}

// A list of unnamed items: leaves run on one line with spaces between them; an item with
// children opens its own line; when any item has children the list's brackets stand on lines
// of their own and the items go one level deeper.
Bool PutTextList(TextFile &f, const Memc<TextNode> &nodes, Bool unnamed) {
  Bool deep = AnyWithChildren(nodes);
  if (deep) {
    f.endLine().putIndent();
    f.depth++;
  } else if (unnamed) {
    f.endLine().putIndent();
  }
  f.putChar(Char('['));
  Bool after_leaf = false;
  for (const TextNode &child : nodes) {
    Bool leaf = !child.nodes.elms();
    if (leaf && after_leaf) f.putChar(Char(' '));
    else if (leaf && deep) f.endLine().putIndent();
    if (!child.save(f, true)) {
      if (deep) f.depth--;
      return false;
    }
    after_leaf = leaf;
  }
  if (deep) {
    f.endLine();
    f.depth--;
    f.putIndent();
  }
  f.putChar(Char(']'));
  return true;
}
}  // namespace

Bool TextNode::save(TextFile &f, Bool unnamed) const {
  if (!unnamed) {
    f.putIndent();
    PutTextWord(f, name);
  }
  if (nodes.elms()) {
    if (!unnamed) f.putChar(Char('='));
    if (!(AnyNamed(nodes) ? PutTextBlock(f, nodes) : PutTextList(f, nodes, unnamed))) return false;
  } else if (value.length()) {
    if (!unnamed) f.putChar(Char('='));
    PutTextWord(f, value);
  } else if (unnamed) {
    PutTextWord(f, value);  // an empty item: two backticks
  }
  if (!unnamed) f.endLine();
  return f.file.ok();
}
}  // namespace XN
