// Reading the engine's text form and JSON, the two syntaxes of words, name=value (or
// name: value), {named children} and [unnamed items]. They differ only in their quoted words
// (backticks with '~' escapes, double quotes with '\' escapes) and in JSON's ':' after a name.
#include "file/TextFile.h"
#include "file/TextNode.h"
#include "file/TextRun.h"
#include "string/CharHelpers.h"

namespace XN {
namespace {
// Four characters as hexadecimal digits into one UTF-16 unit; a non-digit counts as 0.
Char ReadJsonUnit(TextFile &f) {
  UInt unit = 0;
  for (Int i = 0; i < 4; i++) {
    Int digit = CharInt(f.getChar());
    unit = unit << 4 | UInt(digit < 0 ? 0 : digit);
  }
  return Char(unit);
}

// The character an escape stands for, read after the escape character; 0 for none (also for
// "~0" and "\0", a zero character, which a Str cannot hold). The text form knows "~n", "~t",
// "~`" and "~~"; JSON knows \" \\ \n \t and \u or \U with four hexadecimal digits.
Char ReadTreeEscape(TextFile &f, Bool json) {
  Char c = f.getChar();
  if (c == 'n') return '\n';
  if (c == 't') return '\t';
  if (json) {
    if (c == 'u' || c == 'U') return ReadJsonUnit(f);
    return c == '"' || c == '\\' ? c : 0;
  }
  return c == '`' || c == '~' ? c : 0;
}

Bool TreeWordStart(Char c, Bool json) { return TextWordChar(c) || c == (json ? '"' : '`'); }

// A word starting with c, through the nest's scratch into word; gives the character after it.
// A bare word runs over the word characters (in JSON also true, false, null and numbers up to a
// '+'). A quoted word (backticks with '~' escapes, or JSON's double quotes with '\' escapes)
// runs to its closing quote (the character after that is given) or to the end; tab is taken,
// in the text form also LF, while CR is dropped there; any other control character ends the
// word early and is given.
Char ReadTreeWord(TextFile &f, Char c, Str &word, TextNest &nest, Bool json) {
  Str &run = nest.run;
  run.clear();
  Char quote = json ? '"' : '`', escape = json ? '\\' : '~';
  if (c != quote) {
    for (; TextWordChar(c); c = f.getChar()) AppendRun(run, c);
  } else {
    for (;;) {
      c = f.getChar();
      if (c == quote) {
        c = f.getChar();
        break;
      }
      if (c == escape) {
        if (Char escaped = ReadTreeEscape(f, json)) AppendRun(run, escaped);
      } else if (c >= 32 || c == '\t' || (!json && c == '\n')) {
        AppendRun(run, c);
      } else if (json || c != '\r') {
        break;
      }
    }
  }
  word = run;
  return c;
}

Char ReadTreeNode(TextNode &node, TextFile &f, Bool unnamed, Char c, TextNest &nest, Bool json);

// The children of '{' (named) or '[' (unnamed items, which may also be lists and blocks) up to
// the closing character; gives a space after it so the caller reads on, or 0 at the end.
// Characters that cannot start a child (white space, commas) are skipped.
Char ReadTreeChildren(TextFile &f, Memc<TextNode> &nodes, Bool items, TextNest &nest, Bool json) {
  Char close = items ? ']' : '}';
  for (Char c = f.getChar();;) {
    if (!c) return 0;
    if (c == close) return ' ';
    if (TreeWordStart(c, json) || (items && (c == '[' || c == '{'))) c = ReadTreeNode(nodes.New(), f, items, c, nest, json);
    else c = f.getChar();
  }
}

Char ReadTreeNodeLevel(TextNode &node, TextFile &f, Bool unnamed, Char c, TextNest &nest, Bool json) {
  if (!unnamed) {
    c = ReadTreeWord(f, c, node.name, nest, json);
    while (WhiteChar(c)) c = f.getChar();
    if (c != '=' && !(json && c == ':')) return c;  // a name alone
    do c = f.getChar();
    while (WhiteChar(c));
  }
  if (c == '{' || c == '[') return ReadTreeChildren(f, node.nodes, c == '[', nest, json);
  if (TreeWordStart(c, json)) return ReadTreeWord(f, c, node.value, nest, json);
  return c;
}

Char ReadTreeNode(TextNode &node, TextFile &f, Bool unnamed, Char c, TextNest &nest, Bool json) {
  if (!nest.enter()) return 0;
  c = ReadTreeNodeLevel(node, f, unnamed, c, nest, json);
  nest.leave();
  return c;
}
}  // namespace

Char TextNode::load(TextFile &f, Bool unnamed, Char first, TextNest &nest) { return ReadTreeNode(*this, f, unnamed, first, nest, false); }
Char TextNode::loadJSON(TextFile &f, Bool unnamed, Char first, TextNest &nest) { return ReadTreeNode(*this, f, unnamed, first, nest, true); }
}  // namespace XN
