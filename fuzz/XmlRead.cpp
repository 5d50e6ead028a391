// The XML reader over arbitrary text. The first byte picks the encoding the bytes are read in
// and whether each byte stands for itself or for one piece of XML (so short random inputs still
// reach nested elements, comments and entities). A loaded tree is written in both layouts,
// converted to text data and back, and looked up in; when every element has a name and every
// word some text, the written text must read back to the same tree.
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


Bool SameXml(const XmlNode &a, const XmlNode &b) {
  if (!SameText(a.name, b.name) || a.params.elms() != b.params.elms() || a.data.elms() != b.data.elms() || a.nodes.elms() != b.nodes.elms()) return false;
  for (Int i = 0; i < a.params.elms(); i++) {
    if (!SameText(a.params[i].name, b.params[i].name) || !SameText(a.params[i].value, b.params[i].value)) return false;
  }
  for (Int i = 0; i < a.data.elms(); i++) {
    if (!SameText(a.data[i], b.data[i])) return false;
  }
  for (Int i = 0; i < a.nodes.elms(); i++) {
    if (!SameXml(a.nodes[i], b.nodes[i])) return false;
  }
  return true;
}

// Whether the writer's output can read back as the same element: "</>" would close the parent
// and an empty word leaves no trace.
Bool Writable(const XmlNode &node) {
  if (!node.name.length()) return false;
  for (const Str &word : node.data) {
    if (!word.length()) return false;
  }
  for (const XmlNode &child : node.nodes) {
    if (!Writable(child)) return false;
  }
  return true;
}

void CheckRoundTrip(const XmlData &xml, Bool multi_line) {
  TextFile out;
  if (!out.writeMem(TEXT_UTF8) || !xml.save(out, multi_line)) std::abort();
  Bool writable = true;
  for (const XmlNode &node : xml.nodes) writable = writable && Writable(node);
  if (!writable) return;
  TextFile in;
  if (!in.readMem(out.file.memData(), Int(out.file.size()))) std::abort();
  XmlData back;
  if (!back.load(in) || back.nodes.elms() != xml.nodes.elms()) std::abort();
  for (Int i = 0; i < xml.nodes.elms(); i++) {
    if (!SameXml(xml.nodes[i], back.nodes[i])) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  std::string text;
  if (data[0] & 4) {
    // Pieces inside a root element: opening tags count up, closing tags count down (never
    // closing the root early), and the open elements are closed at the end; two pieces break
    // the document.
    static const char *const Opening[] = {"<a>", "<b:c x=\"1&lt;\" y z=\"&#6;\">", "<a\n\tq=\"\t\" >"};
    static const char *const Closing[] = {"</a>", "</>", "</b junk>"};
    static const char *const Other[] = {"w ", "&amp;x", " &quot; ", "<e/>", "<f g=\"\"/>", "<!-- a > b -->", "<!---->",
                                        "<![CDATA[x>y]]>", "<![CDATA[z]]>", "<!D>", "<?p?>", "\n", "\x01"};
    text = "<r>";
    Int open = 1;
    for (size_t i = 1; i < size; i++) {
      Byte b = data[i];
      if (b < 64) {
        text += Opening[b % 3];
        open++;
      } else if (b < 128) {
        if (open == 1) continue;
        text += Closing[b % 3];
        open--;
      } else if (b >= 254) {
        text += b == 254 ? "<h x='1'/>" : "<i / >";
      } else {
        text += Other[b % (sizeof(Other) / sizeof(Other[0]))];
      }
    }
    while (open--) text += "</a>";
  } else {
    text.assign(reinterpret_cast<const char *>(data + 1), size - 1);
  }
  TextFile f;
  if (!f.readMem(text.data(), Int(text.size()), Int(data[0] & 3) - 1)) std::abort();
  XmlData xml;
  if (!xml.load(f)) return 0;
  CheckRoundTrip(xml, false);
  CheckRoundTrip(xml, true);
  XmlData converted{TextData(xml)};
  if (converted.nodes.elms() != xml.nodes.elms()) std::abort();
  for (XmlNode &node : xml.nodes) {
    XmlNode *found = FindNode(xml.nodes, node.name);
    if (!found || Compare(found->name, node.name)) std::abort();
    XmlParam &param = node.getParam(u"a");
    if (node.findParam(u"A") != &param) std::abort();
  }
  return 0;
}
