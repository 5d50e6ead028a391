#pragma once
// XmlData: a small XML tree held in memory (elements with their attributes, their text content
// split into words and their child elements), a tolerant reader that builds it from a text file
// of any encoding TextFile reads, an indenting writer, and look-ups by name. The reader drops
// declarations, processing instructions, comments and document-type sections, and keeps no
// order between text and child elements.
//
// What the reader accepts and refuses:
// - a comment ends only at a '>' with two '-' directly before it; any other "<!" construct
//   (a document type, a CDATA section) ends at its first '>', so CDATA text up to its first
//   '>' is dropped and any rest is read as ordinary content;
// - attribute values must be in double quotes (single quotes fail); characters below 32 but
//   tab vanish from values; the five named entities are decoded, every other '&' sequence
//   (numeric references included) stays as written;
// - attributes without a value, repeated attributes and closing tags naming another element
//   are accepted: a closing tag closes the innermost open element whatever name it holds;
// - text outside every element, a stray character in a tag, '/' not followed by '>', and the
//   end of the text inside a tag, value, comment, declaration, instruction or open element fail
//   the load, as does nesting elements deeper than XmlNestLimit (the reader recurses once per
//   level). A failed load returns false and keeps what was read up to the fault: treat the
//   tree as unusable.
//
// The containers own their elements. A tree is used by one thread at a time. Nothing here shows
// a message or stops the program (except GetNode on a plain array, which cannot grow).
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "string/Str.h"

namespace XN {
class TextFile;
struct TextData;
struct TextNode;
struct UID;

// Elements nested deeper than this fail a load.
constexpr Int XmlNestLimit = 512;

struct XmlParam {
  Str name;
  Str value;  // entities decoded
};

struct XmlNode {
  Str name;
  Memc<XmlParam> params;  // in document order; a repeated name gives two entries
  Memc<Str> data;         // the element's text as words, entities decoded, in document order
  Memc<XmlNode> nodes;    // child elements in document order

  XmlNode() = default;
  // From a text-data node: a named child without children becomes an attribute, a named child
  // with children an element (its own value dropped), and the children of each unnamed child
  // give data words.
  explicit XmlNode(const TextNode &text);

  // Reads one element whose '<' was read already; first is the character after it. depth is
  // how many elements enclose this one.
  Bool load(TextFile &f, Char first, Int depth = 0);
  // Writes the element at the file's depth; multi_line puts each attribute on a line of its
  // own. Gives the file's ok flag; a failed child ends the writing with false.
  Bool save(TextFile &f, Bool multi_line) const;

  XmlNode *findNode(const Str &name, Int i = 0);
  XmlParam *findParam(const Str &name, Int i = 0);
  XmlNode &getNode(const Str &name);    // added with that name when missing
  XmlParam &getParam(const Str &name);  // added with an empty value when missing
};

struct XmlData {
  Memc<XmlNode> nodes;  // the top-level elements (a document may hold several)

  XmlData() = default;
  explicit XmlData(const TextData &text);  // every top-level node converted as XmlNode does

  // Load by name goes through the archive set, then the disk; false (and no nodes) when the
  // file cannot be opened.
  Bool load(const Str &name);
  Bool load(const UID &id);
  Bool load(TextFile &f);  // from the file's position; the nodes are cleared first
  // Writes a sibling "name@new" in the encoding (with its byte-order mark) and renames it over
  // name, so a failed save leaves the previous file as it was. No XML declaration is written.
  Bool save(const Str &name, Bool multi_line, Int encoding) const;
  Bool save(TextFile &f, Bool multi_line) const;
};

// The i-th element named name (without regard to case), or null; null at once when i is not
// below the number of elements.
XmlNode *FindNode(Memp<XmlNode> nodes, const Str &name, Int i = 0);
// The first element named name, added at the end when there is none.
XmlNode &GetNode(Memp<XmlNode> nodes, const Str &name);
inline XmlNode *FindNode(Memc<XmlNode> &nodes, const Str &name, Int i = 0) { return FindNode(Memp<XmlNode>(nodes), name, i); }
inline XmlNode &GetNode(Memc<XmlNode> &nodes, const Str &name) { return GetNode(Memp<XmlNode>(nodes), name); }
}  // namespace XN
