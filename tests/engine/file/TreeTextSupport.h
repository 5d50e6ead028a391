#pragma once
// What the XML and text-data tests share: text files over test strings, the bytes a file in
// memory holds as a string, and one-line dumps of both trees.
#include <string>

#include "file/TextData.h"
#include "file/TextFile.h"
#include "file/XmlData.h"
#include "support/StrText.h"

namespace XNTest {
// A TextFile reading an ASCII text as 8-bit characters; the text lives as long as it.
struct TextIn {
  std::string text;
  XN::TextFile f;
  explicit TextIn(std::string t) : text(std::move(t)) { f.readMem(text.data(), XN::Int(text.size()), XN::TEXT_8BIT); }
};

// A TextFile writing UTF-8 without a mark, CR LF line ends and tab indentation.
inline void WriteTextIn(XN::TextFile &f) {
  f.writeMem(XN::TEXT_UTF8_RAW);
  f.indent = 1;
}

inline std::string WrittenText(XN::TextFile &f) {
  XN::Long n = f.file.size();
  return n ? std::string(reinterpret_cast<const char *>(f.file.memData()), size_t(n)) : std::string();
}

inline std::string TreeAscii(const XN::Str &s) { return Narrow(static_cast<XN::CChar *>(s)); }

// The items dumped one after another with sep between them (built by appending, which GCC 12
// does not mistake for an overlapping copy).
template <typename List, typename Each> void AppendJoined(std::string &out, const List &items, const char *sep, Each each) {
  for (XN::Int i = 0; i < items.elms(); i++) {
    if (i) out += sep;
    each(out, items[i]);
  }
}

// name[param=value,...]{word|word}(child,child)
inline void AppendDump(std::string &out, const XN::XmlNode &node) {
  out += TreeAscii(node.name);
  if (node.params.elms()) {
    out += '[';
    AppendJoined(out, node.params, ",", [](std::string &o, const XN::XmlParam &p) {
      o += TreeAscii(p.name);
      o += '=';
      o += TreeAscii(p.value);
    });
    out += ']';
  }
  if (node.data.elms()) {
    out += '{';
    AppendJoined(out, node.data, "|", [](std::string &o, const XN::Str &w) { o += TreeAscii(w); });
    out += '}';
  }
  if (node.nodes.elms()) {
    out += '(';
    AppendJoined(out, node.nodes, ",", [](std::string &o, const XN::XmlNode &n) { AppendDump(o, n); });
    out += ')';
  }
}

// name=value{child child}: an unnamed leaf shows as =value, a named node without value as its
// name alone.
inline void AppendDump(std::string &out, const XN::TextNode &node) {
  out += TreeAscii(node.name);
  if (node.value.length()) {
    out += '=';
    out += TreeAscii(node.value);
  }
  if (node.nodes.elms()) {
    out += '{';
    AppendJoined(out, node.nodes, " ", [](std::string &o, const XN::TextNode &n) { AppendDump(o, n); });
    out += '}';
  }
}

template <typename Node> std::string Dump(const Node &node) {
  std::string out;
  AppendDump(out, node);
  return out;
}

template <typename Node> std::string DumpNodes(const XN::Memc<Node> &nodes) {
  std::string out;
  AppendJoined(out, nodes, " ", [](std::string &o, const Node &n) { AppendDump(o, n); });
  return out;
}
}  // namespace XNTest
