// XmlData: the reader's tolerances and refusals, the writer's layout, the look-ups, files.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "TreeTextSupport.h"

using namespace XN;
using namespace XNTest;

namespace {
struct XmlLoaded {
  Bool ok;
  std::string dump;
};

// Dumps the nodes on failure too, so that the cases can state what was kept up to the fault.
XmlLoaded LoadXmlText(const std::string &text) {
  TextIn in(text);
  XmlData xml;
  Bool ok = xml.load(in.f);
  return {ok, DumpNodes(xml.nodes)};
}

// Always writes UTF-8 without a mark and with tabs, which lets the expected texts be plain
// literals.
std::string SaveXmlText(const XmlData &xml, Bool multi_line) {
  TextFile f;
  WriteTextIn(f);
  EXPECT_TRUE(xml.save(f, multi_line));
  return WrittenText(f);
}

// Builds an element from its name and words; parameters and children are added by the tests.
XmlNode Element(const char16_t *name, std::initializer_list<const char16_t *> words = {}) {
  XmlNode node;
  node.name = name;
  for (const char16_t *word : words) node.data.New() = word;
  return node;
}
}  // namespace

// Text is split into words at white space. In a quoted parameter value spaces and tabs stay, but a
// line break vanishes, so "two" and "lines" join up. Named entities are decoded once, so &amp;lt;
// gives &lt; as text, while a numeric one such as &#65; is left as it stands.
TEST(XmlData, Reading) {
  // The reader does not compare the name in a closing tag with the open element, so <a><b></a></b>
  // loads as a(b). CDATA gets no special treatment: it is passed over up to the first >, and the
  // rest counts as words. A parameter without a value gets an empty one, but single quotes are
  // refused.
  struct Case {
    const char *text;
    Bool ok;
    const char *dump;  // the nodes read, up to the fault on a failure
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n  \r\n\t", true, ""},
      {"<a><!-- a > b --> w</a>", true, "a{w}"},
      {"<a><!-- x --->y<!---->z</a>", true, "a{y|z}"},
      {"<a><!-- x -> y --><b/></a>", true, "a(b)"},
      {"<a>hello   big\nworld</a>", true, "a{hello|big|world}"},
      {"<a x=\"x &amp; y &#65;\" />", true, "a[x=x & y &#65;]"},
      {"<a x = \"1\ttwo\nlines\" y z=\"\"/>", true, "a[x=1\ttwolines,y=,z=]"},
      {"<a x='1'/>", false, "a[x=]"},
      {"<a><b></a></b>", true, "a(b)"},
      {"<a / >", false, "a"},
      {"<a><![CDATA[no closing bracket]]>w</a>", true, "a{w}"},
      {"<a><![CDATA[x>y z]]></a>", true, "a{y|z]]>}"},
      {"<a/>\n<b/>", true, "a b"},
      {"<a>x &lt;b&gt;&amp;lt;</a>", true, "a{x|<b>&lt;}"},
      {"<a><?pi x?><!DOCTYPE d><b/>t</a>", true, "a{t}(b)"},
      {"<a:b c.d-e=\"1\"/>", true, "a:b[c.d-e=1]"},
      {"<a/>x", false, "a"},
      {"x<a/>", false, ""},
      {"<a>", false, "a"},
      {"<a x=\"1", false, "a[x=]"},
      {"<a><!-- open", false, "a"},
      {"<!-- open -", false, ""},
      {"<?open", false, ""},
      {"<a #/>", false, "a"},
      {"<a>w<", false, "a{w}()"},
      {"<a>w</a", false, "a{w}"},
  };
  // A fault keeps the element being read: "<a>w<" has already added a child without a name, which
  // the dump shows as empty parentheses.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    XmlLoaded got = LoadXmlText(c.text);
    EXPECT_EQ(got.ok, c.ok);
    EXPECT_EQ(got.dump, c.dump);
  }
}

// The readers recurse once per element: past the limit a load fails instead of overflowing
// the stack, keeping what it read.
TEST(XmlData, NestingLimit) {
  struct Case {
    // The third count lies far beyond the limit, where recursion without a check could exhaust the
    // stack.
    Int levels;
    Bool ok;
  } cases[] = {{XmlNestLimit, true}, {XmlNestLimit + 1, false}, {100000, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.levels);
    std::string text;
    for (Int i = 0; i < c.levels; i++) text += "<a>";
    for (Int i = 0; i < c.levels; i++) text += "</a>";
    TextIn in(text);
    XmlData xml;
    EXPECT_EQ(xml.load(in.f), c.ok);
    Int depth = 0;
    // Follows the first child from level to level in a loop, which is enough because the text
    // nests one element in each.
    for (const XmlNode *node = xml.nodes.elms() ? &xml.nodes[0] : nullptr; node; node = node->nodes.elms() ? &node->nodes[0] : nullptr) depth++;
    // A refused load still holds exactly XmlNestLimit levels: the element past the limit is not
    // added.
    EXPECT_EQ(depth, c.ok ? c.levels : XmlNestLimit);
  }
}

TEST(XmlData, Writing) {
  XmlNode a = Element(u"a", {u"p", u"q"});
  XmlParam &x = a.params.New();
  x.name = u"x";
  x.value = u"1";
  XmlNode b = Element(u"b");
  b.nodes.New() = Element(u"c");
  // Puts characters that need entities into words as well as into a parameter value, since the
  // writer has to escape both.
  XmlNode special = Element(u"s", {u"a<b", u"\"&'>"});
  special.params.New() = XmlParam{u"v", u"<\">"};
  XmlNode nested = Element(u"n", {u"w"});
  nested.params.New() = XmlParam{u"k", u"1"};
  nested.params.New() = XmlParam{u"l", u"2"};
  nested.nodes.New() = Element(u"leaf", {u"t"});
  // multi_line puts each parameter on a line of its own and changes nothing for an element without
  // any, as the leaf shows. Words stay on the line of the opening tag, while children go on
  // indented lines below.
  struct Case {
    const char *name;
    XmlNode node;
    Bool multi_line;
    const char *text;
  } cases[] = {
      {"one line", a, false, "<a x=\"1\">p q</a>\r\n"},
      {"multi-line", a, true, "<a\r\n\tx=\"1\"\r\n>p q</a>\r\n"},
      {"empty child", b, false, "<b>\r\n\t<c/>\r\n</b>\r\n"},
      {"entities", special, false, "<s v=\"&lt;&quot;&gt;\">a&lt;b &quot;&amp;&apos;&gt;</s>\r\n"},
      {"words before children", nested, true, "<n\r\n\tk=\"1\"\r\n\tl=\"2\"\r\n>w\r\n\t<leaf>t</leaf>\r\n</n>\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    XmlData xml;
    xml.nodes.New() = c.node;
    std::string text = SaveXmlText(xml, c.multi_line);
    EXPECT_EQ(text, c.text);
    // Reading the output back gives the same tree.
    XmlLoaded back = LoadXmlText(text);
    EXPECT_TRUE(back.ok);
    // Because the entities are decoded on reading, the dump matches the original words and not
    // their escaped form.
    EXPECT_EQ(back.dump, DumpNodes(xml.nodes));
  }
}

TEST(XmlData, LookUps) {
  TextIn in("<r><p/><q a=\"1\" a=\"2\" B=\"3\"/><P/><p/></r>");
  XmlData xml;
  ASSERT_TRUE(xml.load(in.f));
  XmlNode &r = xml.nodes[0];
  EXPECT_EQ(FindNode(xml.nodes, u"R"), &r);
  EXPECT_EQ(r.findNode(u"p"), &r.nodes[0]);
  EXPECT_EQ(r.findNode(u"p", 1), &r.nodes[2]);  // without regard to case
  EXPECT_EQ(FindNode(Memp<XmlNode>(r.nodes), u"p", 2), &r.nodes[3]);
  // Index 3 is below the count of 4 children, so they are searched, but just three of them match
  // p.
  EXPECT_EQ(r.findNode(u"p", 3), nullptr);
  EXPECT_EQ(r.findNode(u"p", 4), nullptr);  // not below the count: null without looking
  EXPECT_EQ(r.findNode(u"p", -1), nullptr);
  XmlNode &q = r.nodes[1];
  // A repeated parameter is not merged on reading, so match 1 finds the second a.
  EXPECT_EQ(q.findParam(u"a", 1), &q.params[1]);
  EXPECT_EQ(q.findParam(u"b"), &q.params[2]);
  EXPECT_EQ(&q.getParam(u"A"), &q.params[0]);  // present: nothing added
  EXPECT_EQ(q.params.elms(), 3);
  // A missing parameter is appended with an empty value. The reference is to the stored element,
  // as the address check below confirms.
  XmlParam &added = q.getParam(u"c");
  EXPECT_EQ(Dump(q), "q[a=1,a=2,B=3,c=]");
  EXPECT_EQ(&added, &q.params[3]);
  // q refers into r.nodes, and this is its last use before the next line adds a child to that
  // list.
  EXPECT_EQ(&r.getNode(u"q"), &q);
  r.getNode(u"z").data.New() = u"new";
  EXPECT_EQ(&GetNode(xml.nodes, u"r"), &r);
  EXPECT_EQ(Dump(r), "r(p,q[a=1,a=2,B=3,c=],P,p,z{new})");
}

TEST(XmlData, Files) {
  TempFolder dir;
  XmlData xml;
  // The word holds a < so that the file route goes through escaping and decoding too.
  xml.nodes.New() = Element(u"a", {u"x<y"});
  xml.nodes.New() = Element(u"b");
  Str name = Name(dir / "doc.xml");
  ASSERT_TRUE(xml.save(name, false, TEXT_UTF16));
  Bytes bytes = ReadBytes(dir / "doc.xml");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);  // the encoding's mark
  // The save leaves no "@new" file next to the finished document.
  EXPECT_FALSE(std::filesystem::exists(dir / "doc.xml@new"));
  XmlData back;
  // No encoding is passed, so the reader has to recognise UTF-16 from the mark.
  ASSERT_TRUE(back.load(name));
  EXPECT_EQ(DumpNodes(back.nodes), "a{x<y} b");
  // A file that cannot be opened leaves no nodes; one that cannot be written fails.
  EXPECT_FALSE(back.load(Name(dir / "missing.xml")));
  // back held two nodes from the successful load, so zero shows that the failed one cleared them.
  EXPECT_EQ(back.nodes.elms(), 0);
  EXPECT_FALSE(xml.save(Name(dir / "no/such/folder.xml"), false, TEXT_UTF8));
}
