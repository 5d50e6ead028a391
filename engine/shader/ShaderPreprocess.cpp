/*
 * Runs the conditional and include directives of a shader source and writes one flat text.
 * ShaderPreprocess enters the defines into a Preprocessor, whose file method cleans a text, walks
 * its lines and hands those that start with # to directive; an include calls file again for the
 * opened text. Nested files share the macro table and the output, so a define in an included file
 * holds for the lines after it. Evaluator computes #if expressions from that same table. Macros in
 * ordinary lines are not expanded; active #define lines are passed on in the output.
 */
#include "shader/ShaderPreprocess.h"

#include <climits>
#include <map>

#include "shader/ShaderInclude.h"
#include "shader/ShaderText.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// Without these limits a file that includes itself unconditionally, or a macro whose value names
// itself, would recurse until the stack runs out.
constexpr Int MaxIncludeDepth = 64, MaxMacroDepth = 32;

struct Macro {
  Bool function;
  std::string value;
};

// Comments become blanks (a block comment keeps its line breaks), continued lines are joined
// (the line break moves past the joined line so line numbers hold).
std::string Clean(const std::string &in) {
  std::string out;
  out.reserve(in.size());
  Int pending_breaks = 0;
  for (size_t i = 0; i < in.size(); i++) {
    char c = in[i];
    if (c == '\\' && i + 1 < in.size() && (in[i + 1] == '\n' || (in[i + 1] == '\r' && i + 2 < in.size() && in[i + 2] == '\n'))) {
      i += in[i + 1] == '\r' ? 2 : 1;
      pending_breaks++;
    } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '/') {
      while (i + 1 < in.size() && in[i + 1] != '\n') i++;
    } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
      out += ' ';
      for (i += 2; i < in.size() && !(in[i] == '*' && i + 1 < in.size() && in[i + 1] == '/'); i++)
        if (in[i] == '\n') out += '\n';
      i++;
    } else if (c == '\r') {
    } else {
      out += c;
      if (c == '\n')
        for (; pending_breaks; pending_breaks--) out += '\n';
    }
  }
  return out;
}

// Tokens of a #if expression: identifiers, numbers, the two-character operators, single characters.
std::vector<std::string> ExprTokens(const std::string &text) {
  static CChar8 *const pairs[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
  std::vector<std::string> tokens;
  ShaderCursor cur(text);
  while (!cur.end()) {
    std::string t = cur.next();
    if (t.size() == 1 && !ShaderIdChar(t[0]))
      for (CChar8 *p : pairs)
        if (p[0] == t[0] && cur.pos < text.size() && text[cur.pos] == p[1]) {
          t += p[1];
          cur.pos++;
          break;
        }
    tokens.push_back(t);
  }
  return tokens;
}

// Evaluates while reading, by precedence climbing: unary takes an operand with its prefix signs,
// binary joins operands by level. A false return means the expression is malformed or can't be
// computed, such as a division by zero.
class Evaluator {
 public:
  Evaluator(const std::map<std::string, Macro> &macros) : macros_(macros) {}

  Bool eval(const std::string &text, Long &value, Int depth = 0) {
    if (depth > MaxMacroDepth) return false;
    // A macro's value is evaluated by calling eval again in the middle of the outer expression, so
    // the outer tokens and position are put aside and restored on success and failure alike.
    std::vector<std::string> saved = std::move(tokens_);
    size_t saved_pos = pos_;
    tokens_ = ExprTokens(text), pos_ = 0, depth_ = depth;
    Bool ok = binary(0, value) && pos_ == tokens_.size();
    tokens_ = std::move(saved), pos_ = saved_pos;
    return ok;
  }

 private:
  std::string peek() const { return pos_ < tokens_.size() ? tokens_[pos_] : std::string(); }
  std::string take() { return pos_ < tokens_.size() ? tokens_[pos_++] : std::string(); }

  static Int Precedence(const std::string &op) {
    static const struct {
      CChar8 *op;
      Int level;
    } table[] = {{"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4}, {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7}, {">", 7}, {"<=", 7}, {">=", 7},
                 {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
    for (const auto &t : table)
      if (op == t.op) return t.level;
    // Level 0 marks what is no binary operator, such as ")" or the empty token at the end, and
    // makes binary stop there.
    return 0;
  }

  static Bool Apply(const std::string &op, Long a, Long b, Long &r) {
    // Sums, products and left shifts go through ULong because signed overflow is undefined;
    // LLONG_MIN divided by -1 would overflow too and yields LLONG_MIN.
    if ((op == "/" || op == "%") && !b) return false;
    if (op == "||") r = a || b;
    else if (op == "&&") r = a && b;
    else if (op == "|") r = a | b;
    else if (op == "^") r = a ^ b;
    else if (op == "&") r = a & b;
    else if (op == "==") r = a == b;
    else if (op == "!=") r = a != b;
    else if (op == "<") r = a < b;
    else if (op == ">") r = a > b;
    else if (op == "<=") r = a <= b;
    else if (op == ">=") r = a >= b;
    else if (op == "<<") r = Long(ULong(a) << (b & 63));
    else if (op == ">>") r = a >> (b & 63);
    else if (op == "+") r = Long(ULong(a) + ULong(b));
    else if (op == "-") r = Long(ULong(a) - ULong(b));
    else if (op == "*") r = Long(ULong(a) * ULong(b));
    else if (op == "/") r = (a == LLONG_MIN && b == -1) ? a : a / b;
    else r = (b == -1) ? 0 : a % b;
    return true;
  }

  // Consumes only operators that bind tighter than min_level. In 1+2*3 the + calls binary(9),
  // which also takes *3 and returns 6, giving 7. In 10-4-3 the inner call stops at the second -
  // because 9 is not above 9, so the result is (10-4)-3 = 3.
  Bool binary(Int min_level, Long &value) {
    if (!unary(value)) return false;
    for (;;) {
      std::string op = peek();
      Int level = Precedence(op);
      if (!level || level <= min_level) return true;
      take();
      Long rhs;
      if (!binary(level, rhs) || !Apply(op, value, rhs, value)) return false;
    }
  }

  Bool unary(Long &value) {
    std::string t = take();
    if (t == "!" || t == "-" || t == "+" || t == "~") {
      if (!unary(value)) return false;
      value = t == "!" ? !value : t == "-" ? Long(0 - ULong(value)) : t == "~" ? ~value : value;
      return true;
    }
    if (t == "(") return binary(0, value) && take() == ")";
    if (t == "defined") {
      Bool paren = peek() == "(";
      if (paren) take();
      std::string name = take();
      if (name.empty() || !ShaderIdStart(name[0]) || (paren && take() != ")")) return false;
      value = macros_.count(name);
      return true;
    }
    if (!t.empty() && ShaderIdStart(t[0])) {
      auto m = macros_.find(t);
      if (m == macros_.end() || m->second.function) {
        value = 0;
        return true;
      }
      return eval(m->second.value, value, depth_ + 1);
    }
    return Number(t, value);
  }

  // Reads 0x1F as 31 and 010 as 8, and refuses 09 because 9 is no octal digit. Values beyond 64
  // bits wrap.
  static Bool Number(std::string t, Long &value) {
    while (!t.empty() && (t.back() == 'u' || t.back() == 'U' || t.back() == 'l' || t.back() == 'L')) t.pop_back();
    if (t.empty() || t[0] < '0' || t[0] > '9') return false;
    Int base = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X') ? 16 : t[0] == '0' ? 8 : 10;
    ULong v = 0;
    for (size_t i = base == 16 ? 2 : 0; i < t.size(); i++) {
      char c = t[i];
      Int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
      if (d >= base) return false;
      v = v * ULong(base) + ULong(d);
    }
    value = Long(v);
    return true;
  }

  const std::map<std::string, Macro> &macros_;
  std::vector<std::string> tokens_;
  size_t pos_ = 0;
  Int depth_ = 0;
};

// State of one open #if. taken records that some branch has already been active, which closes all
// later ones; outerActive is whether the lines around the #if are kept at all.
struct Level {
  Bool outerActive, active, taken, seenElse;
};

class Preprocessor {
 public:
  Preprocessor(ShaderInclude &includes, std::string &out, std::string &error) : includes_(includes), out_(out), error_(error) {}

  // A later definition of the same name replaces the earlier one. Nothing is written to out_ here,
  // unlike for a #define line in the source.
  void define(const std::string &name, const std::string &value) { macros_[name] = {false, value}; }

  // Writes one output line for each line of the file, blank for skipped ones, except that an
  // include is replaced by the lines of its file. levels is local, so an included file can't close
  // an #if of the file that includes it.
  Bool file(const std::string &raw, const std::string &name, const Str *folder, Int depth) {
    std::string text = Clean(raw);
    std::vector<Level> levels;
    Int line = 0;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string l = text.substr(start, end - start);
      start = end + 1;
      line++;
      Bool active = levels.empty() || levels.back().active;
      size_t first = l.find_first_not_of(" \t");
      if (first == std::string::npos || l[first] != '#') {
        if (active) out_ += l;
        out_ += '\n';
        continue;
      }
      if (!directive(l.substr(first + 1), levels, active, folder, depth)) {
        // The innermost file reports first; the flag stops the files around it from adding their
        // own positions as the failure passes up.
        if (!located_) error_ = name + "(" + std::to_string(line) + "): " + error_;
        located_ = true;
        return false;
      }
    }
    if (!levels.empty()) {
      error_ = name + ": #if without #endif";
      located_ = true;
      return false;
    }
    return true;
  }

 private:
  Bool fail(const std::string &message) {
    error_ = message;
    return false;
  }

  Bool condition(const std::string &expr, Bool &result) {
    Long value;
    if (!Evaluator(macros_).eval(expr, value)) return fail("bad #if expression \"" + expr + "\"");
    result = value != 0;
    return true;
  }

  Bool directive(const std::string &body, std::vector<Level> &levels, Bool active, const Str *folder, Int depth) {
    ShaderCursor cur(body);
    std::string word = cur.next();
    std::string rest = body.substr(cur.pos);
    size_t a = rest.find_first_not_of(" \t");
    rest = a == std::string::npos ? std::string() : rest.substr(a);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    if (word == "if" || word == "ifdef" || word == "ifndef") {
      Bool result = false;
      if (active) {
        if (word == "if") {
          if (!condition(rest, result)) return false;
        } else {
          std::string name = cur.next();
          if (name.empty() || !ShaderIdStart(name[0])) return fail("#" + word + " without a name");
          result = macros_.count(name) == (word == "ifdef" ? 1u : 0u);
        }
      }
      // Pushed in skipped code too, so the matching #endif closes this level and not the outer
      // one; the condition is not evaluated there, so a bad expression causes no error.
      levels.push_back({active, active && result, active && result, false});
      out_ += '\n';
      return true;
    }
    if (word == "elif" || word == "else" || word == "endif") {
      if (levels.empty() || (word != "endif" && levels.back().seenElse)) return fail("#" + word + " without #if");
      Level &l = levels.back();
      if (word == "endif") {
        levels.pop_back();
      } else if (word == "else") {
        l.seenElse = true;
        l.active = l.outerActive && !l.taken;
        l.taken = l.taken || l.active;
      } else {
        Bool result = false;
        // After #if 1 an #elif is not evaluated. For #if 0, #elif 1, #else the elif sets active
        // and taken, so the else stays off.
        if (l.outerActive && !l.taken && !condition(rest, result)) return false;
        l.active = l.outerActive && !l.taken && result;
        l.taken = l.taken || l.active;
      }
      out_ += '\n';
      return true;
    }
    // The conditional directives come before this point since they have to be followed in skipped
    // code as well; other directives, even #error and #include, have no effect there.
    if (!active) {
      out_ += '\n';
      return true;
    }
    if (word == "include") return include(rest, folder, depth);
    if (word == "define" || word == "undef") {
      std::string name = cur.next();
      if (name.empty() || !ShaderIdStart(name[0])) return fail("#" + word + " without a name");
      if (word == "undef") {
        macros_.erase(name);
      } else {
        // Only a bracket touching the name makes a function-like macro: F(x) does, while F (x)
        // gives F the value "(x)".
        Bool function = cur.pos < body.size() && body[cur.pos] == '(';
        std::string value = body.substr(cur.pos);
        size_t v = value.find_first_not_of(" \t");
        macros_[name] = {function, v == std::string::npos ? std::string() : value.substr(v)};
      }
      out_ += "#" + body + "\n";
      return true;
    }
    if (word == "error") return fail("#error " + rest);
    out_ += "#" + body + "\n";
    return true;
  }

  Bool include(const std::string &spec, const Str *folder, Int depth) {
    if (spec.size() < 2 || !((spec[0] == '"' && spec.back() == '"') || (spec[0] == '<' && spec.back() == '>'))) return fail("bad #include");
    std::string name = spec.substr(1, spec.size() - 2);
    if (depth >= MaxIncludeDepth) return fail("includes nested too deep");
    std::string text;
    Str inner;
    if (!includes_.open(FromUTF8(name.c_str()), folder, text, inner)) return fail("can't open include \"" + name + "\"");
    // The opened file's folder becomes the parent for its own includes; inner lives in this frame
    // until that file is done.
    return file(text, name, &inner, depth + 1);
  }

  ShaderInclude &includes_;
  std::string &out_, &error_;
  std::map<std::string, Macro> macros_;
  Bool located_ = false;  // error_ already names its file and line
};
}  // namespace

Bool ShaderPreprocess(const std::string &text, const Str &name, ShaderInclude &includes, const std::vector<ShaderDefine> &defines, std::string &out,
                      std::string &error) {
  out.clear();
  error.clear();
  Preprocessor p(includes, out, error);
  for (const ShaderDefine &d : defines) p.define(d.name, d.value);
  // The null folder marks the top-level source for ShaderInclude; name is used only in error
  // messages.
  return p.file(text, UTF8(name).operator CChar8 *(), nullptr, 0);
}
}  // namespace XN
