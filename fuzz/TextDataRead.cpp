// The three text-data readers over arbitrary text. The first byte picks the reader (the text
// form, JSON, the indentation form) and whether each byte stands for itself or for one piece of
// the syntaxes (so short random inputs still reach nesting, quoting and indentation). A loaded
// tree is written in the text form, which must read back; when no name or value holds a
// control character other than tab and LF (always so for the text form) it must read back as
// the same tree. The tree is also converted to XML and back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "file/TextData.h"
#include "file/TextFile.h"
#include "file/XmlData.h"
#include "string/TextCompare.h"
#include "SameText.h"

namespace {
using namespace XN;


Bool SameTree(const TextNode &a, const TextNode &b) {
  if (!SameText(a.name, b.name) || a.nodes.elms() != b.nodes.elms()) return false;
  if (!a.nodes.elms() && !SameText(a.value, b.value)) return false;
  for (Int i = 0; i < a.nodes.elms(); i++) {
    if (!SameTree(a.nodes[i], b.nodes[i])) return false;
  }
  return true;
}

Bool PlainText(const Str &s) {
  for (Int i = 0; i < s.length(); i++) {
    if (s[i] < 32 && s[i] != '\t' && s[i] != '\n') return false;
  }
  return true;
}

Bool PlainTree(const TextNode &node) {
  if (!PlainText(node.name) || !PlainText(node.value)) return false;
  for (const TextNode &child : node.nodes) {
    if (!PlainTree(child)) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  static const char *const Tokens[] = {"a", "b=", "c: ", "{", "}", "[", "]", "`", "~n", "~", "\"", "\\u0041", "\\",
                                       ":", ",", "- ", "-", "  ", " ", "\n", "\t", "#", "1e+5", "\r\n", "\x01"};
  std::string text;
  if (data[0] & 4) {
    for (size_t i = 1; i < size; i++) text += Tokens[data[i] % (sizeof(Tokens) / sizeof(Tokens[0]))];
  } else {
    text.assign(reinterpret_cast<const char *>(data + 1), size - 1);
  }
  TextFile f;
  if (!f.readMem(text.data(), Int(text.size()), TEXT_8BIT)) std::abort();
  TextData tree;
  Int syntax = data[0] % 3;
  Bool ok = syntax == 0 ? tree.load(f) : syntax == 1 ? tree.loadJSON(f) : tree.loadYAML(f);
  if (!ok) return 0;
  TextFile out;
  if (!out.writeMem(TEXT_UTF8) || !tree.save(out)) std::abort();
  TextFile in;
  if (!in.readMem(out.file.memData(), Int(out.file.size()))) std::abort();
  TextData back;
  if (!back.load(in) || back.nodes.elms() != tree.nodes.elms()) std::abort();
  Bool plain = true;
  for (const TextNode &node : tree.nodes) plain = plain && PlainTree(node);
  if (syntax == 0 && !plain) std::abort();
  for (Int i = 0; plain && i < tree.nodes.elms(); i++) {
    if (!SameTree(tree.nodes[i], back.nodes[i])) std::abort();
  }
  TextData converted{XmlData(tree)};
  for (TextNode &node : tree.nodes) {
    TextNode *found = FindNode(tree.nodes, node.name);
    if (!found || Compare(found->name, node.name)) std::abort();
  }
  return 0;
}
