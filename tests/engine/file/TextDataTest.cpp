// TextData: the three syntaxes read, the text form written, the look-ups, the conversions to
// and from XML, nesting limits and files.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "TreeTextSupport.h"

using namespace XN;
using namespace XNTest;

namespace {
enum class TextSyntax { TEXT, JSON, YAML };

// The result of one load: the return value and the tree as text.
struct TextLoaded {
  Bool ok;
  std::string dump;
};

// The nodes are dumped even when the load fails, so a test can also pin down how much was read
// before the fault.
TextLoaded LoadTextSyntax(TextSyntax syntax, const std::string &text) {
  TextIn in(text);
  TextData data;
  Bool ok = syntax == TextSyntax::TEXT ? data.load(in.f) : syntax == TextSyntax::JSON ? data.loadJSON(in.f) : data.loadYAML(in.f);
  return {ok, DumpNodes(data.nodes)};
}

struct SyntaxCase {
  const char *text;
  Bool ok;
  const char *dump;  // the nodes read, up to the fault on a failure
};

// Uses the input itself as the trace, so a failure names the case it came from.
void ExpectLoads(TextSyntax syntax, std::initializer_list<SyntaxCase> cases) {
  for (const SyntaxCase &c : cases) {
    SCOPED_TRACE(c.text);
    TextLoaded got = LoadTextSyntax(syntax, c.text);
    EXPECT_EQ(got.ok, c.ok);
    EXPECT_EQ(got.dump, c.dump);
  }
}

TextNode Leaf(const char16_t *name, const char16_t *value) {
  TextNode node;
  node.name = name;
  node.value = value;
  return node;
}

// Builds a node with children and no value. An empty name makes it a nested list, and the items
// are copied in order.
TextNode List(const char16_t *name, std::initializer_list<TextNode> items) {
  TextNode node;
  node.name = name;
  for (const TextNode &item : items) node.nodes.New() = item;
  return node;
}
}  // namespace

TEST(TextData, ReadingTextForm) {
  // Inside backquotes ~n and ~t stand for a line break and a tab, ~` and ~~ for the second
  // character itself, while ~q and a bare CR vanish. Commas separate like spaces. A quote or block
  // still open at the end of the text is accepted, but a closing brace without an opening one, a
  // control character in quotes or a missing name is a fault.
  ExpectLoads(TextSyntax::TEXT, {
      {"a=1 b={c=2} d=[x y]", true, "a=1 b{c=2} d{=x =y}"},
      {"a=`x~ny~`z~~~t~q\r`\nb", true, "a=x\ny`z~\t b"},
      {"a = 1\n\tb =\n", true, "a=1 b"},
      {"a={b c, d=1,}", true, "a{b c d=1}"},
      {"a=[[x y] [z] {k=v} `` w]", true, "a{{=x =y} {=z} {k=v}  =w}"},
      {"`two words`=v", true, "two words=v"},
      {"a=`open", true, "a=open"},
      {"a={b=1", true, "a{b=1}"},
      {"a=1 }", false, "a=1"},
      {"a=`x\x01y`", false, "a=x"},
      {"=1", false, ""},
  });
}

TEST(TextData, ReadingJSON) {
  // The outer value becomes an unnamed node, hence the extra braces in the dumps. An empty array
  // or object is a child with nothing to show, so [] and {} leave just two spaces after x. The
  // reader is loose: \/ is dropped whole, the plus in 1e+5 splits the value in two, bare names and
  // = are accepted, and so is an object cut off in a string.
  ExpectLoads(TextSyntax::JSON, {
      {R"({"a": 1, "b": [true, null], "c": {"d": "e"}})", true, "{a=1 b{=true =null} c{d=e}}"},
      {R"({"k": "a\/b"})", true, "{k=ab}"},
      {R"({"k": "\u0041\U004a\"\\\n\tz\u00G1"})", true, "{k=AJ\"\\\n\tz\x01}"},
      {R"({"n": 1e+5})", true, "{n=1e 5}"},
      {R"([1, -2.5, "x", [], {}])", true, "{=1 =-2.5 =x  }"},
      {"a: 1 b = 2", true, "a=1 b=2"},
      {R"({"a": "open)", true, "{a=open}"},
      {"}", false, ""},
  });
}

TEST(TextData, ReadingIndentationForm) {
  // A "- a" item becomes an unnamed node holding a node called a, while [x,y] gives unnamed
  // values; an empty place between two commas is kept as an empty item. A # starts a comment at
  // the start of a line but stays part of a value after a word. A dash item at the top level
  // leaves no node. Tabs as indentation, CR LF line ends, a dash without a space and unclosed
  // brackets are faults.
  ExpectLoads(TextSyntax::YAML, {
      {"key:\n  - a\n  - b\n", true, "key{{a} {b}}"},
      {"key: word # comment\n", true, "key=word # comment"},
      {"# note\nroot:\n  child: v\n  other:\n    deep: 1\nnext: 2\n", true, "root{child=v other{deep=1}} next=2"},
      {"items:\n- name: x\n  size: 2\n- name: y\n", true, "items{{name=x size=2} {name=y}}"},
      {"- top item\nk : v", true, "k=v"},
      {"m: {a: 1, b: 2}\n", true, "m{a=1 b=2}"},
      {"m: { a:1,b :2,  c: x y,}\nn: {}\n", true, "m{a=1 b=2 c=x y} n"},
      {"l: [x,y, z]\ne: [ ]\n", true, "l{=x =y =z} e"},
      {"l: [x,,y]", true, "l{=x  =y}"},
      {"\tkey: 1\n", false, ""},
      {"a: 1\r\nb: 2\r\n", false, "a=1"},
      {"key:\n  -a\n", false, "key"},
      {"m: {a: 1\nb: 2\n", false, "m{a=1}"},
      {"m: {a 1}\n", false, "m{a}"},
      {"m: {-a: 1}\n", false, "m"},
      {"l: [x\n", false, "l{=x}"},
  });
}

TEST(TextData, WritingTextForm) {
  TextNode two_words = List(u"a", {Leaf(u"b", u"1"), Leaf(u"c", u"two words")});
  TextNode nested = List(u"a", {List(u"", {Leaf(u"", u"x"), Leaf(u"", u"y")}), List(u"", {Leaf(u"", u"z")})});
  // reads_back is false where the written text cannot restore the tree: in the escapes case the CR
  // and the 0x01 are left out on writing, so the value read would be shorter.
  struct Case {
    const char *name;
    TextNode node;
    const char *text;
    Bool reads_back;
  } cases[] = {
      {"value", Leaf(u"a", u"1"), "a=1\r\n", true},
      {"list of leaves", List(u"a", {Leaf(u"", u"1"), Leaf(u"", u"2"), Leaf(u"", u"3")}), "a=[1 2 3]\r\n", true},
      {"block", two_words, "a=\r\n{\r\n\tb=1\r\n\tc=`two words`\r\n}\r\n", true},
      {"list of lists", nested, "a=\r\n[\r\n\t[x y]\r\n\t[z]\r\n]\r\n", true},
      {"neither value nor children", Leaf(u"a", u""), "a\r\n", true},
      {"empty item", List(u"a", {Leaf(u"", u"x"), Leaf(u"", u""), Leaf(u"", u"y")}), "a=[x `` y]\r\n", true},
      {"line break", Leaf(u"a", u"l1\nl2"), "a=`l1~nl2`\r\n", true},
      {"escapes", Leaf(u"a-b.c_1", u"`~\r\x01\t"), "a-b.c_1=`~`~~\t`\r\n", false},
      {"unnamed in a block", List(u"a", {Leaf(u"", u"1"), List(u"b", {Leaf(u"", u"2")})}), "a=\r\n{\r\n\t``=1\r\n\tb=[2]\r\n}\r\n", true},
      {"leaves around a list", List(u"a", {Leaf(u"", u"1"), List(u"", {Leaf(u"", u"2")}), Leaf(u"", u"3"), Leaf(u"", u"4")}),
       "a=\r\n[\r\n\t1\r\n\t[2]\r\n\t3 4\r\n]\r\n", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TextData data;
    data.nodes.New() = c.node;
    TextFile f;
    WriteTextIn(f);
    ASSERT_TRUE(data.save(f));
    std::string text = WrittenText(f);
    EXPECT_EQ(text, c.text);
    if (c.reads_back) {
      TextLoaded back = LoadTextSyntax(TextSyntax::TEXT, text);
      EXPECT_TRUE(back.ok);
      // Compares with the tree in memory rather than the text, so the layout chosen by the writer
      // plays no part here.
      EXPECT_EQ(back.dump, DumpNodes(data.nodes));
    }
  }
  // Three spaces per level.
  TextData data;
  data.nodes.New() = two_words;
  TextFile f;
  WriteTextIn(f);
  // The number selects a style and is not a width: 1 indents with a tab, 2 with three spaces.
  f.indent = 2;
  ASSERT_TRUE(data.save(f));
  EXPECT_EQ(WrittenText(f), "a=\r\n{\r\n   b=1\r\n   c=`two words`\r\n}\r\n");
}

// The readers recurse once per level: past the limit every reader fails instead of
// overflowing the stack.
TEST(TextData, NestingLimit) {
  auto repeat = [](const std::string &piece, Int n) {
    std::string out;
    out.reserve(piece.size() * size_t(n));
    for (Int i = 0; i < n; i++) out += piece;
    return out;
  };
  // Each level is one space deeper than the one before: yaml(3) is "k:", " k:" and "  k:" on three
  // lines. The text grows with the square of the levels, so this form is tried just one past the
  // limit and not at 100000.
  auto yaml = [](Int levels) {
    std::string out;
    for (Int i = 0; i < levels; i++) out += std::string(size_t(i), ' ') + "k:\n";
    return out;
  };
  // Several failing inputs leave their brackets open. That alone is no fault in the text and JSON
  // forms, as the reading tests show, so the refusal comes from the depth. In the text form the
  // innermost a=1 counts as a level too, which is why the case at the limit opens one brace fewer.
  struct Case {
    const char *name;
    TextSyntax syntax;
    std::string text;
    Bool ok;
  } cases[] = {
      {"text at the limit", TextSyntax::TEXT, repeat("a={", TextNestLimit - 1) + "a=1" + repeat("}", TextNestLimit - 1), true},
      {"text past the limit", TextSyntax::TEXT, repeat("a={", TextNestLimit) + "a=1", false},
      {"text blocks", TextSyntax::TEXT, repeat("a={", 100000), false},
      {"text lists", TextSyntax::TEXT, "a=" + repeat("[", 100000), false},
      {"JSON at the limit", TextSyntax::JSON, repeat("[", TextNestLimit) + repeat("]", TextNestLimit), true},
      {"JSON arrays", TextSyntax::JSON, repeat("[", 100000), false},
      {"JSON objects", TextSyntax::JSON, repeat("{\"a\":", 100000), false},
      {"indentation at the limit", TextSyntax::YAML, yaml(TextNestLimit), true},
      {"indentation past the limit", TextSyntax::YAML, yaml(TextNestLimit + 1), false},
  };
  for (const Case &c : cases) {
    // Traces the name and not the text, which runs to hundreds of thousands of characters in some
    // cases.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadTextSyntax(c.syntax, c.text).ok, c.ok);
  }
}

TEST(TextData, LookUps) {
  TextData data;
  TextIn in("a=1 b={c=2 C=3 d=4} A=5");
  ASSERT_TRUE(data.load(in.f));
  // The last argument counts matches from zero and case is ignored, so match 1 of "a" is the node
  // A.
  EXPECT_EQ(FindNode(data.nodes, u"a", 1), &data.nodes[2]);
  // Index 2 is below the node count of 3 but has no third match; index 3 is not even below the
  // count. Both give null.
  EXPECT_EQ(FindNode(data.nodes, u"a", 2), nullptr);
  EXPECT_EQ(FindNode(data.nodes, u"a", 3), nullptr);
  TextNode &b = *FindNode(Memp<TextNode>(data.nodes), u"B");
  EXPECT_EQ(b.findNode(u"c", 1), &b.nodes[1]);
  EXPECT_EQ(&b.getNode(u"D"), &b.nodes[2]);
  // No node e exists yet, so getNode appends one and returns a reference to the stored node, which
  // makes the assignment show up in the dump below.
  b.getNode(u"e").value = u"6";
  // This is the last use of b before the next call adds a node to the list that holds it.
  EXPECT_EQ(&GetNode(data.nodes, u"b"), &b);
  GetNode(data.nodes, u"f");
  EXPECT_EQ(DumpNodes(data.nodes), "a=1 b{c=2 C=3 d=4 e=6} A=5 f");
  // The XML and text-data overloads stay apart when a template calls them.
  auto first = [](auto &nodes) { return FindNode(nodes, u"f"); };
  XmlData xml;
  xml.nodes.New().name = u"f";
  EXPECT_EQ(first(xml.nodes), &xml.nodes[0]);
  EXPECT_EQ(first(data.nodes), &data.nodes[3]);
}

TEST(TextData, XmlConversions) {
  TextIn in("<r a=\"1\" b=\"2\">w1<c x=\"y\">inner</c>w2<e/><d><f/></d>w3</r><s/>");
  XmlData xml;
  ASSERT_TRUE(xml.load(in.f));
  TextData text(xml);
  // Parameters come first as named leaves, then the child elements, then the words gathered in one
  // unnamed list. Where w1, w2 and w3 stood between the children is lost.
  EXPECT_EQ(DumpNodes(text.nodes), "r{a=1 b=2 c{x=y {=inner}} e d{f} {=w1 =w2 =w3}} s");
  XmlData back(text);
  // The way back is not exact: a named leaf inside an element becomes a parameter, so the empty
  // elements e and f return as e= and f=. At the top level there is no element to carry a
  // parameter, so s stays an element.
  EXPECT_EQ(DumpNodes(back.nodes), "r[a=1,b=2,e=]{w1|w2|w3}(c[x=y]{inner},d[f=]) s");
  // A named node with children drops its value; an unnamed leaf gives no word.
  TextNode node = List(u"n", {List(u"k", {Leaf(u"v", u"1")}), Leaf(u"", u"lost"), List(u"", {Leaf(u"", u"w"), List(u"", {Leaf(u"", u"x")})})});
  node.nodes[0].value = u"dropped";
  EXPECT_EQ(Dump(XmlNode(node)), "n{w|}(k[v=1])");
}

TEST(TextData, Files) {
  TempFolder dir;
  TextData data;
  data.nodes.New() = List(u"a", {Leaf(u"b", u"x y"), Leaf(u"c", u"")});
  Str name = Name(dir / "data.txt");
  // Indentation style 0 writes no tabs, so b and c start their lines in the bytes below.
  ASSERT_TRUE(data.save(name, TEXT_UTF8, 0));
  EXPECT_EQ(ReadBytes(dir / "data.txt"), Join({0xEF, 0xBB, 0xBF}, Bytes{'a', '=', '\r', '\n', '{', '\r', '\n', 'b', '=', '`', 'x', ' ', 'y', '`', '\r', '\n', 'c', '\r', '\n', '}', '\r', '\n'}));
  // A finished save leaves no "@new" file beside the target.
  EXPECT_FALSE(std::filesystem::exists(dir / "data.txt@new"));
  TextData back;
  ASSERT_TRUE(back.load(name));
  EXPECT_EQ(DumpNodes(back.nodes), "a{b=x y c}");
  Str json = dir.file("data.json", {'{', '"', 'k', '"', ':', '1', '}'});
  // The same object is loaded again and again; each load replaces the earlier nodes, so the dumps
  // show the newest file alone.
  ASSERT_TRUE(back.loadJSON(json));
  EXPECT_EQ(DumpNodes(back.nodes), "{k=1}");
  Str yaml = dir.file("data.yaml", {'k', ':', ' ', 'v', '\n'});
  ASSERT_TRUE(back.loadYAML(yaml));
  EXPECT_EQ(DumpNodes(back.nodes), "k=v");
  // Through a cipher: the file holds the enciphered bytes of the same text.
  PositionCipher cipher;
  Str secret = Name(dir / "secret.txt");
  ASSERT_TRUE(data.save(secret, TEXT_UTF8, 0, &cipher));
  // data.txt was saved from the same tree with the same options, so it serves as the plain text.
  // The comparison covers the UTF-8 mark as well, which is enciphered with the rest.
  EXPECT_EQ(ReadBytes(dir / "secret.txt"), cipher.encrypted(ReadBytes(dir / "data.txt")));
  ASSERT_TRUE(back.load(secret, &cipher));
  EXPECT_EQ(DumpNodes(back.nodes), "a{b=x y c}");
  EXPECT_FALSE(back.load(Name(dir / "missing.txt")));
  // The nodes from the load before must be gone: a failed open does not leave old data behind.
  EXPECT_EQ(back.nodes.elms(), 0);
  // The folders on this path do not exist, and save reports that instead of creating them.
  EXPECT_FALSE(data.save(Name(dir / "no/such/data.txt"), TEXT_UTF8, 1));
}
