// Conversions between the XML tree and the text-data tree. XML to text and back keeps the
// attributes, elements and words (each group in order), except that an element with nothing
// in it comes back as an attribute of that name with an empty value.
#include "file/TextData.h"
#include "file/XmlData.h"

namespace XN {
namespace {
void XmlToTextNode(const XmlNode &xml, TextNode &text) {
  text.name = xml.name;
  text.nodes.reserve(xml.params.elms() + xml.nodes.elms() + (xml.data.elms() ? 1 : 0));
  for (const XmlParam &param : xml.params) {
    TextNode &leaf = text.nodes.New();
    leaf.name = param.name;
    leaf.value = param.value;
  }
  for (const XmlNode &child : xml.nodes) XmlToTextNode(child, text.nodes.New());
  if (xml.data.elms()) {
    TextNode &words = text.nodes.New();
    words.nodes.reserve(xml.data.elms());
    for (const Str &word : xml.data) words.nodes.New().value = word;
  }
}

void TextToXmlNode(const TextNode &text, XmlNode &xml) {
  xml.name = text.name;
  Int params = 0, elements = 0, words = 0;
  for (const TextNode &child : text.nodes) {
    if (!child.name.length()) words += child.nodes.elms();
    else if (child.nodes.elms()) elements++;
    else params++;
  }
  xml.params.reserve(params);
  xml.nodes.reserve(elements);
  xml.data.reserve(words);
  for (const TextNode &child : text.nodes) {
    if (!child.name.length()) {
      for (const TextNode &word : child.nodes) xml.data.New() = word.value;
    } else if (child.nodes.elms()) {
      TextToXmlNode(child, xml.nodes.New());
    } else {
      XmlParam &param = xml.params.New();
      param.name = child.name;
      param.value = child.value;
    }
  }
}
}  // namespace

TextNode::TextNode(const XmlNode &xml) { XmlToTextNode(xml, *this); }
XmlNode::XmlNode(const TextNode &text) { TextToXmlNode(text, *this); }

TextData::TextData(const XmlData &xml) {
  nodes.reserve(xml.nodes.elms());
  for (const XmlNode &node : xml.nodes) XmlToTextNode(node, nodes.New());
}

XmlData::XmlData(const TextData &text) {
  nodes.reserve(text.nodes.elms());
  for (const TextNode &node : text.nodes) TextToXmlNode(node, nodes.New());
}
}  // namespace XN
