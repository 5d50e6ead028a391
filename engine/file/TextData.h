#pragma once
// TextData: a tree of named values for human-editable files (TextNode, file/TextNode.h), read
// from three syntaxes and written in the engine's own text form:
// - the text form: name=value; name={named children}; name=[unnamed items]; a word is a run of
//   letters, digits, '_', '-' and '.', or any text between backticks where '~' escapes the next
//   character ("~n" a line break, "~t" a tab, "~`" and "~~" themselves, "~0" a zero character,
//   which a Str cannot hold and so drops); inside braces and brackets characters that cannot
//   start a node (white space, commas) are skipped;
// - JSON: objects give named children, arrays unnamed ones; a bare word runs over the word
//   characters (so 1e+5 gives the word 1e, and inside an object a node named 5); strings know
//   the escapes \" \\ \0 \n \t and \u with four hexadecimal digits (a non-digit counts as 0),
//   and any other escaped character vanishes with its backslash;
// - the indentation form, in the manner of YAML block mappings and sequences: "key: value" to
//   the line end ('#' included), "key:" followed by deeper lines or "- " items, flow lists
//   [a,b] and flow mappings {a: 1, b: 2}; spaces count the column and tabs may not indent;
//   '#' lines are comments.
// Every load clears the nodes first; a load that fails returns false with the nodes read so far.
// Loads fail on a character that cannot start a node at the top level (in the text form and
// JSON a 0 character before the end included, while in the indentation form a 0 ends the text;
// there a tab or a CR fails, so CR LF files fail at their first top-level line end) and on
// nesting deeper than TextNestLimit; in the indentation form also on a '-' not followed by a
// space where an item should start, and on a flow list or mapping that does not close on its
// line or holds an entry without ':'. Unterminated quoted words end at the end of the text
// without failing. Nothing shows a message. One thread at a time.
#include "file/TextNode.h"

namespace XN {
struct Cipher;
struct UID;
struct XmlData;

struct TextData {
  Memc<TextNode> nodes;  // the top-level nodes in order

  TextData() = default;
  explicit TextData(const XmlData &xml);  // every top-level element converted as TextNode does

  // The text form. Loads by name go through the archive set, then the disk; false (and no
  // nodes) when the file cannot be opened.
  Bool load(TextFile &f);
  Bool load(const Str &name, Cipher *cipher = nullptr);
  Bool load(const UID &id, Cipher *cipher = nullptr);
  Bool loadJSON(TextFile &f);
  Bool loadJSON(const Str &name, Cipher *cipher = nullptr);
  Bool loadYAML(TextFile &f);
  Bool loadYAML(const Str &name, Cipher *cipher = nullptr);

  // Writes every top-level node as named; gives the file's ok flag, false at the first node
  // that fails.
  Bool save(TextFile &f) const;
  // Writes a sibling "name@new" in the encoding (with its byte-order mark) and indentation mode
  // (0 none, 1 tabs, other values three spaces), then renames it over name, so a failed save
  // leaves the previous file as it was.
  Bool save(const Str &name, Int encoding, Int indent_mode, Cipher *cipher = nullptr) const;
};
}  // namespace XN
