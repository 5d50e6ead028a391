// The top level of the text form and of JSON, loading and saving by name, and the look-ups.
#include "file/TextData.h"

#include "file/NamedItems.h"
#include "file/TextSave.h"
#include "platform/UID.h"

namespace XN {
namespace {
// The top level of the text form and of JSON: a character that starts a word starts a named
// node, in JSON '{' and '[' an unnamed one; white space is skipped; the end gives true and any
// other character (a 0 before the end included) false.
Bool LoadTreeTop(TextFile &f, Memc<TextNode> &nodes, Bool json) {
  nodes.clear();
  TextNest nest;
  for (Char c = f.getChar();;) {
    Bool unnamed = json && (c == '{' || c == '[');
    if (unnamed || TextWordChar(c) || c == (json ? '"' : '`')) {
      TextNode &node = nodes.New();
      c = json ? node.loadJSON(f, unnamed, c, nest) : node.load(f, unnamed, c, nest);
      if (nest.failed) return false;
    } else if (WhiteChar(c)) {
      c = f.getChar();
    } else {
      return !c && f.end();
    }
  }
}

// Opens the file (the archive set, then the disk) and reads it; no nodes and false when it
// cannot be opened.
template <typename Source> Bool LoadTextDataFile(TextData &data, const Source &source, Cipher *cipher, Bool (TextData::*read)(TextFile &)) {
  TextFile f;
  if (f.read(source, cipher)) return (data.*read)(f);
  data.nodes.clear();
  return false;
}
}  // namespace

Bool TextData::load(TextFile &f) { return LoadTreeTop(f, nodes, false); }
Bool TextData::loadJSON(TextFile &f) { return LoadTreeTop(f, nodes, true); }

Bool TextData::load(const Str &name, Cipher *cipher) { return LoadTextDataFile(*this, name, cipher, &TextData::load); }
Bool TextData::load(const UID &id, Cipher *cipher) { return LoadTextDataFile(*this, id, cipher, &TextData::load); }
Bool TextData::loadJSON(const Str &name, Cipher *cipher) { return LoadTextDataFile(*this, name, cipher, &TextData::loadJSON); }
Bool TextData::loadYAML(const Str &name, Cipher *cipher) { return LoadTextDataFile(*this, name, cipher, &TextData::loadYAML); }

Bool TextData::save(TextFile &f) const {
  for (const TextNode &node : nodes) {
    if (!node.save(f, false) || !f.file.ok()) return false;
  }
  return f.file.ok();
}

Bool TextData::save(const Str &name, Int encoding, Int indent_mode, Cipher *cipher) const {
  return SaveTextFile(name, encoding, indent_mode, cipher, [&](TextFile &f) { return save(f); });
}

TextNode *FindNode(Memp<TextNode> nodes, const Str &name, Int i) { return FindNamed(nodes, name, i); }
TextNode &GetNode(Memp<TextNode> nodes, const Str &name) { return GetNamed(nodes, name); }
TextNode *TextNode::findNode(const Str &name, Int i) { return FindNamed(Memp<TextNode>(nodes), name, i); }
TextNode &TextNode::getNode(const Str &name) { return GetNamed(Memp<TextNode>(nodes), name); }
}  // namespace XN
