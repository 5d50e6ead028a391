// The XML reader. Every character comes from TextFile::getChar, where 0 is the end of the
// text; each construct that is still open at a 0 fails.
#include "file/TextFile.h"
#include "file/TextRun.h"
#include "file/XmlData.h"
#include "platform/UID.h"
#include "string/CharType.h"
#include "string/XmlText.h"

namespace XN {
namespace {
// Letters, digits, '_', '-', '.' and ':'.
Bool XmlNameChar(Char c) { return CharType(c) == CT_WORD || c == '-' || c == '.' || c == ':'; }

// What a tag starting with '<' turned out to be.
enum class XmlTag { SKIPPED, FAILED, OTHER };

class XmlReader {
 public:
  explicit XmlReader(TextFile &f) : f_(f) {}

  // A document's top level: white space, declarations, instructions and elements.
  Bool document(Memc<XmlNode> &nodes) {
    nodes.clear();
    while (!f_.end()) {
      Char c = f_.getChar();
      if (WhiteChar(c)) continue;
      if (c != '<') return false;
      Char next;
      XmlTag tag = markup(next);
      if (tag == XmlTag::FAILED) return false;
      if (tag == XmlTag::OTHER && !element(nodes.New(), next, 0)) return false;
    }
    return true;
  }

  // One element after its '<'; first is the character after that.
  Bool element(XmlNode &node, Char first, Int depth) {
    if (depth >= XmlNestLimit) return false;
    Char c = name(node.name, first);
    for (;;) {  // attributes, up to '>' (content follows) or "/>" (done)
      if (WhiteChar(c)) {
        c = f_.getChar();
      } else if (XmlNameChar(c)) {
        XmlParam &param = node.params.New();
        c = name(param.name, c);
        while (WhiteChar(c)) c = f_.getChar();
        if (c == '=') {
          if (!value(param.value)) return false;
          c = f_.getChar();
        }
      } else if (c == '/') {
        return f_.getChar() == '>';
      } else if (c == '>') {
        break;
      } else {
        return false;
      }
    }
    for (;;) {  // content: words, then a tag
      for (c = f_.getChar(); c != '<';) {
        if (!c) return false;
        if (WhiteChar(c)) c = f_.getChar();
        else c = word(node.data.New(), c);
      }
      Char next;
      XmlTag tag = markup(next);
      if (tag == XmlTag::FAILED) return false;
      if (tag == XmlTag::SKIPPED) continue;
      if (next == '/') return skipPastClose();  // closes this element whatever it names
      if (depth + 1 >= XmlNestLimit || !element(node.nodes.New(), next, depth + 1)) return false;
    }
  }

 private:
  TextFile &f_;
  Str run_;  // the name, value or word being read

  // The run of name characters from c into text; gives the first other character.
  Char name(Str &text, Char c) {
    run_.clear();
    for (; XmlNameChar(c); c = f_.getChar()) AppendRun(run_, c);
    text = run_;
    return c;
  }

  // A word of content from c up to white space, '<' or the end (characters below 32 dropped),
  // entities decoded; gives the character that ended it.
  Char word(Str &text, Char c) {
    run_.clear();
    Bool entity = false;
    for (; c && c != '<' && !WhiteChar(c); c = f_.getChar()) {
      if (c < 32) continue;
      entity |= c == '&';
      AppendRun(run_, c);
    }
    if (entity) text = XmlUnescape(run_);
    else text = run_;
    return c;
  }

  // An attribute value after '=': white space, a double quote, then the text up to the next
  // double quote with characters below 32 but tab dropped and the entities decoded.
  Bool value(Str &text) {
    Char c = f_.getChar();
    while (WhiteChar(c)) c = f_.getChar();
    if (c != '"') return false;
    run_.clear();
    for (c = f_.getChar(); c != '"'; c = f_.getChar()) {
      if (!c) return false;
      if (c >= 32 || c == '\t') AppendRun(run_, c);
    }
    text = XmlUnescape(run_);
    return true;
  }

  // Reads past the next '>'; false at the end of the text.
  Bool skipPastClose() {
    for (Char c = f_.getChar();; c = f_.getChar()) {
      if (c == '>') return true;
      if (!c) return false;
    }
  }

  // Reads past a "<!" construct: a comment ("<!--") ends at a '>' right after at least two
  // '-', anything else at its first '>'. False at the end of the text.
  Bool skipDeclaration() {
    Bool comment = false;
    Char c = f_.getChar();
    if (c == '-') {
      c = f_.getChar();
      if (c == '-') {
        comment = true;
        c = f_.getChar();
      }
    }
    for (Int dashes = 0;; c = f_.getChar()) {
      if (!c) return false;
      if (c == '>') {
        if (!comment || dashes >= 2) return true;
        dashes = 0;
      } else {
        dashes = c == '-' ? dashes + 1 : 0;
      }
    }
  }

  // After a '<': a declaration or instruction is skipped; any other character is handed back
  // in next for the caller.
  XmlTag markup(Char &next) {
    next = f_.getChar();
    if (next == '!') return skipDeclaration() ? XmlTag::SKIPPED : XmlTag::FAILED;
    if (next == '?') return skipPastClose() ? XmlTag::SKIPPED : XmlTag::FAILED;
    return XmlTag::OTHER;
  }
};
}  // namespace

Bool XmlNode::load(TextFile &f, Char first, Int depth) { return XmlReader(f).element(*this, first, depth); }
Bool XmlData::load(TextFile &f) { return XmlReader(f).document(nodes); }

Bool XmlData::load(const Str &name) {
  TextFile f;
  if (f.read(name)) return load(f);
  nodes.clear();
  return false;
}

Bool XmlData::load(const UID &id) {
  TextFile f;
  if (f.read(id)) return load(f);
  nodes.clear();
  return false;
}
}  // namespace XN
