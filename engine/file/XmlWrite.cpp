// The XML writer and the look-ups by name.
#include "file/NamedItems.h"
#include "file/TextSave.h"
#include "file/XmlData.h"
#include "string/XmlText.h"

namespace XN {
namespace {
// name="value" with the value's special characters as entities.
Str XmlParamText(const XmlParam &param) {
  // The name goes out as it stands; only the value passes through XmlEscape.
  Str text = param.name;
  text += u"=\"";
  text += XmlEscape(param.value);
  text += u'"';
  return text;
}
}  // namespace

// Collects text in line until it is known whether the element is empty, holds only words or has
// children; children are written by recursion, one level deeper.
Bool XmlNode::save(TextFile &f, Bool multi_line) const {
  // The depth belongs to the shared file, so it is put back on each way out, a failing child
  // included.
  Int depth = f.depth;
  Str line = u"<";
  line += name;
  if (multi_line && params.elms()) {
    f.putLine(line);
    f.depth = depth + 1;
    for (const XmlParam &param : params) f.putLine(XmlParamText(param));
    f.depth = depth;
    // The tag is still open here: its "/>" or ">" starts a line of its own, at the element's
    // depth.
    line.clear();
  } else {
    for (const XmlParam &param : params) {
      line += u' ';
      line += XmlParamText(param);
    }
  }
  if (!data.elms() && !nodes.elms()) {
    line += u"/>";
    f.putLine(line);
    return f.file.ok();
  }
  line += u'>';
  // Words are parted by one space, where the reader splits them again; the original spacing is not
  // kept.
  for (Int i = 0; i < data.elms(); i++) {
    if (i) line += u' ';
    line += XmlEscape(data[i]);
  }
  Str close = u"</";
  close += name;
  close += u'>';
  // Without children, words and closing tag share the line, so no line break or indent gets
  // between them.
  if (!nodes.elms()) {
    line += close;
    f.putLine(line);
    return f.file.ok();
  }
  f.putLine(line);
  f.depth = depth + 1;
  for (const XmlNode &child : nodes) {
    if (!child.save(f, multi_line)) {
      f.depth = depth;
      return false;
    }
  }
  f.depth = depth;
  f.putLine(close);
  return f.file.ok();
}

Bool XmlData::save(TextFile &f, Bool multi_line) const {
  for (const XmlNode &node : nodes) {
    if (!node.save(f, multi_line)) return false;
  }
  return f.file.ok();
}

Bool XmlData::save(const Str &name, Bool multi_line, Int encoding) const {
  return SaveTextFile(name, encoding, 1 /* a tab per level */, nullptr, [&](TextFile &f) { return save(f, multi_line); });
}

XmlNode *FindNode(Memp<XmlNode> nodes, const Str &name, Int i) { return FindNamed(nodes, name, i); }
XmlNode &GetNode(Memp<XmlNode> nodes, const Str &name) { return GetNamed(nodes, name); }
XmlNode *XmlNode::findNode(const Str &name, Int i) { return FindNamed(Memp<XmlNode>(nodes), name, i); }
XmlParam *XmlNode::findParam(const Str &name, Int i) { return FindNamed(Memp<XmlParam>(params), name, i); }
XmlNode &XmlNode::getNode(const Str &name) { return GetNamed(Memp<XmlNode>(nodes), name); }
XmlParam &XmlNode::getParam(const Str &name) { return GetNamed(Memp<XmlParam>(params), name); }
}  // namespace XN
