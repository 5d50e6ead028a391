// Reading the indentation form (in the manner of YAML block mappings and sequences) into
// text-data nodes. The column counts the spaces since the last line break; a node's children
// are the lines deeper than the column of its key, and "- " items may stand at the key's own
// column.
#include "file/TextFile.h"
#include "file/TextData.h"
#include "file/TextRun.h"

namespace XN {
namespace {
Char SkipSpaces(TextFile &f, Char c) {
  while (c == ' ') c = f.getChar();
  return c;
}

// The characters from c that take accepts, through the nest's scratch into text; gives the
// first character that is not taken.
template <typename Take> Char ReadYamlChars(TextFile &f, Char c, Str &text, TextNest &nest, Take take) {
  nest.run.clear();
  for (; take(c); c = f.getChar()) AppendRun(nest.run, c);
  text = nest.run;
  return c;
}

// A name: characters above 32 up to a ':'.
Char ReadYamlName(TextFile &f, Char c, Str &name, TextNest &nest) {
  return ReadYamlChars(f, c, name, nest, [](Char k) { return k > 32 && k != ':'; });
}

// Characters of 32 or more up to one of the two stop characters.
Char ReadYamlRun(TextFile &f, Char c, Str &text, Char stop_a, Char stop_b, TextNest &nest) {
  return ReadYamlChars(f, c, text, nest, [=](Char k) { return k >= 32 && k != stop_a && k != stop_b; });
}

// A flow list after '[': items separated by ',' (spaces may follow each ','), each an unnamed
// node holding the text up to ',' or ']'; a ',' where an item should start gives an empty
// item. Gives the character after ']'; a list that does not close on its line fails the read.
Char ReadYamlFlowList(TextFile &f, Memc<TextNode> &nodes, TextNest &nest) {
  for (Char c = SkipSpaces(f, f.getChar());; c = SkipSpaces(f, f.getChar())) {
    if (c == ']') return f.getChar();
    c = ReadYamlRun(f, c, nodes.New().value, ',', ']', nest);
    if (c == ']') return f.getChar();
    if (c != ',') return nest.fail();
  }
}

// A flow mapping after '{': entries "name: value" separated by ',' (spaces may follow each
// ','), each a named node. Gives the character after '}'; an entry without ':' or a mapping
// that does not close on its line fails the read.
Char ReadYamlFlowMapping(TextFile &f, Memc<TextNode> &nodes, TextNest &nest) {
  for (Char c = SkipSpaces(f, f.getChar());; c = SkipSpaces(f, f.getChar())) {
    if (c == '}') return f.getChar();
    if (c <= 32 || c == '-') return nest.fail();
    TextNode &entry = nodes.New();
    c = ReadYamlName(f, c, entry.name, nest);
    if (SkipSpaces(f, c) != ':') return nest.fail();
    c = ReadYamlRun(f, SkipSpaces(f, f.getChar()), entry.value, ',', '}', nest);
    if (c == '}') return f.getChar();
    if (c != ',') return nest.fail();
  }
}

// Line breaks, spaces and '#' comment lines, which the column follows; false (nothing read)
// for any other character.
Bool SkipYamlLayout(TextFile &f, Char &c, Int &column) {
  if (c == ' ') {
    column++;
  } else if (c == '\n' || c == '#') {
    column = 0;
    if (c == '#') f.skipLine();
  } else {
    return false;
  }
  c = f.getChar();
  return true;
}

// The lines under a node: named children deeper than indent and "- " items; gives the first
// character that belongs to an outer node.
Char ReadYamlBlock(TextNode &node, TextFile &f, Bool unnamed, Char c, Int indent, Int &column, TextNest &nest) {
  for (;;) {
    if (SkipYamlLayout(f, c, column)) continue;
    if (c == '-') {
      if (unnamed || column + 2 <= indent) return c;  // an item of an outer node
      column += 2;
      if (f.getChar() != ' ') return nest.fail();
      c = node.nodes.New().loadYAML(f, true, ' ', column - 2, column, nest);
    } else if (c > 32) {
      if (column <= indent) return c;
      c = node.nodes.New().loadYAML(f, false, c, column, column, nest);
    } else {
      return c;
    }
  }
}

// A node: "name:" then a value to the line end, a flow list or mapping, or the lines under it.
Char ReadYamlNode(TextNode &node, TextFile &f, Bool unnamed, Char c, Int indent, Int &column, TextNest &nest) {
  if (unnamed) return ReadYamlBlock(node, f, true, c, indent, column, nest);
  c = SkipSpaces(f, ReadYamlName(f, c, node.name, nest));
  if (c != ':') return c;  // a name alone
  c = SkipSpaces(f, f.getChar());
  if (c == '{') return ReadYamlFlowMapping(f, node.nodes, nest);
  if (c == '[') return ReadYamlFlowList(f, node.nodes, nest);
  if (c > 32) return ReadYamlRun(f, c, node.value, 0, 0, nest);
  if (c != '\n') return c;
  column = 0;
  return ReadYamlBlock(node, f, false, f.getChar(), indent, column, nest);
}
}  // namespace

Char TextNode::loadYAML(TextFile &f, Bool unnamed, Char first, Int indent, Int &column, TextNest &nest) {
  if (!nest.enter()) return 0;
  Char c = ReadYamlNode(*this, f, unnamed, first, indent, column, nest);
  nest.leave();
  return c;
}

// The top level: comment lines and top-level items ('-' lines) are skipped, a character above
// 32 starts a named node at the current column; the end (or a 0 that a node gives back) gives
// true, any other character (tab, CR) false.
Bool TextData::loadYAML(TextFile &f) {
  nodes.clear();
  TextNest nest;
  Int column = 0;
  for (Char c = f.getChar();;) {
    if (SkipYamlLayout(f, c, column)) continue;
    if (c == '-') {
      column = 0;
      f.skipLine();
      c = f.getChar();
    } else if (c > 32) {
      c = nodes.New().loadYAML(f, false, c, column, column, nest);
      if (nest.failed) return false;
    } else {
      return !c;
    }
  }
}
}  // namespace XN
