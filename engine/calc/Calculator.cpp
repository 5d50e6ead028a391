/*
 * Evaluates an infix expression by shrinking a linked list of nodes instead of building a tree.
 * The text is first read into value, operator and function nodes; then passes run over the list,
 * replacing each operation whose operands are ready by its result, until a pass changes nothing.
 * Operators act on their neighbours and are held back by the priority of the operators beyond
 * them. Handlers write into their first operand, so that node stays in the list as the result and
 * the others are removed.
 */
#include "calc/Calculator.h"

#include "calc/CalcOperators.h"
#include "string/CharHelpers.h"
#include "string/TextCompare.h"
#include "string/TextCopy.h"
#include "calc/TextValue.h"

namespace XN {
// A lower priority number binds tighter, and operators of equal number run from left to right: '2
// ** 3 ** 2' is 64, and '1 || 0 && 0' is 0. The bitwise operators bind tighter than comparisons,
// so '6 & 3 == 2' is 1. The comma and brackets have the highest numbers, so they never hold back
// an operator beside them, and arity 0 keeps them from being run as operators.
constexpr CalcOp CalcOps[25] = {
    {0, 1, "!", {.unary = CalcNot}},
    {0, 1, "~", {.unary = CalcBitNot}},
    {3, 2, "+", {.binary = CalcAdd}},
    {3, 2, "-", {.binary = CalcSub}},
    {2, 2, "*", {.binary = CalcMul}},
    {1, 2, "**", {.binary = CalcPow}},
    {2, 2, "/", {.binary = CalcDiv}},
    {2, 2, "%", {.binary = CalcMod}},
    {4, 2, "&", {.binary = CalcBitAnd}},
    {4, 2, "|", {.binary = CalcBitOr}},
    {4, 2, "^", {.binary = CalcBitXor}},
    {5, 2, "<<", {.binary = CalcShl}},
    {5, 2, ">>", {.binary = CalcShr}},
    {6, 2, "==", {.binary = CalcEqual}},
    {6, 2, "!=", {.binary = CalcNotEqual}},
    {6, 2, ">", {.binary = CalcGreater}},
    {6, 2, "<", {.binary = CalcLess}},
    {6, 2, ">=", {.binary = CalcGreaterEq}},
    {6, 2, "<=", {.binary = CalcLessEq}},
    {7, 2, "&&", {.binary = CalcAnd}},
    {7, 2, "||", {.binary = CalcOr}},
    {7, 2, "^^", {.binary = CalcXor}},
    {8, 0, ",", {.binary = nullptr}},
    {9, 0, "(", {.binary = nullptr}},
    {9, 0, ")", {.binary = nullptr}},
};
// The rows the evaluation rules name.
constexpr Int OP_ADD = 2, OP_SUB = 3, OP_COMMA = 22, OP_OPEN = 23, OP_CLOSE = 24;
// Operator nodes store a row index, so moving a row without its constant would change the rules;
// this stops the build instead.
static_assert(CalcOps[OP_ADD].text[0] == '+' && CalcOps[OP_SUB].text[0] == '-' && CalcOps[OP_COMMA].text[0] == ',' &&
              CalcOps[OP_OPEN].text[0] == '(' && CalcOps[OP_CLOSE].text[0] == ')');

using Node = MemlNode;
static CalcNode &At(Node *node) { return Meml<CalcNode>::elm(node); }
// These tests accept null, so the rules can ask about neighbours past either end of the list. At
// and Priority need a node.
static Bool IsValue(Node *node) { return node && At(node).kind == CNODE_VALUE; }
static Bool IsOp(Node *node) { return node && At(node).kind == CNODE_OP; }
static Bool IsOp(Node *node, Int op) { return IsOp(node) && At(node).op == op; }
static Int Priority(Node *node) { return CalcOps[At(node).op].priority; }

// The last row of the table, or the last variable, whose name matches without regard to case.
static const CalcFunc *FindFunc(CChar *name) {
  for (Int i = Elms(CalcFuncs) - 1; i >= 0; i--)
    if (!Compare(name, CalcFuncs[i].name)) return &CalcFuncs[i];
  return nullptr;
}
static const CalcVar *FindVar(CChar *name, const Memp<CalcVar> &vars) {
  for (Int i = vars.elms() - 1; i >= 0; i--)
    if (!Compare(name, vars[i]->name)) return vars[i];
  return nullptr;
}

Bool CalcParseName(Meml<CalcNode> &nodes, CChar *&text, const Memp<CalcVar> &vars) {
  Char name[256];
  Int length = 0;
  for (; (CharFlag(*text) & (CHAR_LETTER | CHAR_DIGIT10)) || *text == '.'; text++) {
    if (length == 255) {  // this would be the 256th character
      CalcError[0] = 0;
      return false;
    }
    name[length++] = *text;
  }
  name[length] = 0;
  CalcNode node;
  node.kind = CNODE_VALUE;
  // The order decides who wins a shared name: a variable called "e" or named like a function is
  // never reached.
  if (!Compare(name, "pi")) {
    node.value.setReal(3.141592653589793);
  } else if (!Compare(name, "e")) {
    node.value.setReal(2.718281828459045);
  } else if (const CalcFunc *func = FindFunc(name)) {
    node.kind = CNODE_FUNC;
    node.func = func;
  } else if (const CalcVar *var = FindVar(name, vars)) {
    node.value = var->value;
  } else {
    SetCalcError(name);
    return false;
  }
  nodes.add(node);
  return true;
}

// The two-character operators are tried before the one-character ones; a single '=' is skipped.
Bool CalcParseOp(Meml<CalcNode> &nodes, CChar *&text) {
  // With the short ones first, '<=' would be read as '<' and its '=' then skipped, silently
  // turning it into another comparison.
  for (Int length = 2; length >= 1; length--)
    for (Int op = 0; op < Elms(CalcOps); op++) {
      CChar8 *t = CalcOps[op].text;
      if (Length(t) == length && t[0] == text[0] && (length == 1 || t[1] == text[1])) {
        CalcNode &node = nodes.New();
        node.kind = CNODE_OP;
        node.op = op;
        text += length;
        return true;
      }
    }
  if (*text == '=') {
    text++;
    return true;
  }
  // The message is the rest of the expression, starting at the character that could not be read.
  SetCalcError(text);
  return false;
}

// Reads the text into nodes.
static Bool Read(Meml<CalcNode> &nodes, CChar *text, const Memp<CalcVar> &vars) {
  while (text && *text) {
    Char c = *text;
    if (c == ' ') {
      text++;
    } else if ((CharFlag(c) & CHAR_DIGIT10) || c == '.') {
      CalcNode &node = nodes.New();
      node.kind = CNODE_VALUE;
      text = TextValue(text, node.value, true);
      if (node.value.type == CVAL_NONE) return false;
    } else if (CharFlag(c) & CHAR_LETTER) {
      if (!CalcParseName(nodes, text, vars)) return false;
    } else if (!CalcParseOp(nodes, text)) {
      return false;
    }
  }
  return true;
}

// A call: after the function node f exactly "(", its values separated by ",", and ")". Fills
// args and gives the ")" node, or null.
static Node *CallArgs(Node *f, Node *(&args)[4]) {
  // Each argument must already be a single value. In 'Max(1 + 1, 2)' the first visit finds '+'
  // where the comma belongs and gives null; the sum is reduced later in that pass and the call
  // succeeds in the next. A wrong number of arguments gives null every time.
  Int params = At(f).func->params;
  Node *node = f->next;
  if (!IsOp(node, OP_OPEN)) return nullptr;
  for (Int i = 0; i < params; i++) {
    node = node->next;
    if (!IsValue(node)) return nullptr;
    args[i] = node;
    node = node->next;
    if (!IsOp(node, i + 1 < params ? OP_COMMA : OP_CLOSE)) return nullptr;
  }
  return node;
}
static Bool Call(const CalcFunc &f, Node *(&args)[4]) {
  CalcValue &a = At(args[0]).value;
  switch (f.params) {
    case 1: return f.func1(a);
    case 2: return f.func2(a, At(args[1]).value);
    case 3: return f.func3(a, At(args[1]).value, At(args[2]).value);
    default: return f.func4(a, At(args[1]).value, At(args[2]).value, At(args[3]).value);
  }
}

// One pass over the nodes: at each node the first rule that applies is carried out, and the
// pass goes on after the node the rule names. Sets changed when a rule applied; false when a
// handler failed.
static Bool Pass(Meml<CalcNode> &nodes, Bool &changed) {
  for (Node *n = nodes.first(), *next; n; n = next) {
    Node *p = n->prev, *pp = p ? p->prev : nullptr, *x = n->next, *xx = x ? x->next : nullptr;
    // By default the pass moves one node on; a rule that removes nodes must set next to one that
    // survives.
    next = x;
    CalcNode &node = At(n);
    if (node.kind == CNODE_OP && IsValue(x)) {
      const CalcOp &op = CalcOps[node.op];
      CalcValue &value = At(x).value;
      if (op.arity == 1) {
        // No priority is checked, so a unary operator takes the value right after it before any
        // binary operator can.
        if (!op.unary(value)) return false;
        nodes.remove(n);
      } else if (op.arity == 2 && IsValue(p) && (!pp || (IsOp(pp) && Priority(pp) > op.priority)) &&
                 (!xx || (IsOp(xx) && Priority(xx) >= op.priority))) {
        // The left neighbour must bind strictly looser, the right one may be equal, which gives
        // left to right: '8 - 3 - 2' becomes 5 - 2. In '2 + 3 * 4' the '+' waits for the next
        // pass, as '*' binds tighter.
        if (!op.binary(At(p).value, value)) return false;
        nodes.remove(n);
        nodes.remove(x);
      } else if ((node.op == OP_ADD || node.op == OP_SUB) && (!p || (IsOp(p) && !IsOp(p, OP_CLOSE)))) {
        // A sign; a value of no type keeps going with the message of "-" written.
        if (node.op == OP_SUB && !value.negate()) CalcTypeError1("-", value);
        // Signs also bind before powers: '-2 ** 2' is 4. After a ")" the operator is a subtraction
        // whose left side is still in brackets, so it waits.
        nodes.remove(n);
      } else if (node.op == OP_OPEN && IsOp(xx, OP_CLOSE) && !(p && At(p).kind == CNODE_FUNC)) {
        // Brackets after a function node are left alone, because CallArgs needs them to recognise
        // the call.
        nodes.remove(n);
        nodes.remove(xx);
        // The old xx was the ")" just removed, so the pass resumes at the node after the value.
        xx = x->next;
      } else {
        continue;
      }
      next = xx;
      changed = true;
    } else if (node.kind == CNODE_FUNC) {
      Node *args[4] = {};
      if (Node *close = CallArgs(n, args)) {
        if (!Call(*node.func, args)) return false;
        // Taken before the removals, since the ")" is among the nodes dropped. Only args[0], which
        // holds the result, remains of the call.
        next = close->next;
        for (Node *drop = args[0]->next; drop != next;) {
          Node *following = drop->next;
          nodes.remove(drop);
          drop = following;
        }
        nodes.remove(n->next);  // "("
        nodes.remove(n);
        changed = true;
      }
    }
  }
  return true;
}

Bool Calculate(CalcValue &value, const Str &expression, const Memp<CalcVar> &vars) {
  CalcError[0] = 0;
  value.setNone();
  Meml<CalcNode> nodes;
  if (!Read(nodes, expression, vars)) return false;
  // This ends because every rule that sets changed removes at least one node.
  for (Bool changed = true; changed;) {
    changed = false;
    if (!Pass(nodes, changed)) return false;
  }
  // An expression that does not shrink to one value, such as an empty one or '1 2', still returns
  // true but leaves value without a type.
  if (nodes.elms() == 1 && IsValue(nodes.first())) value = At(nodes.first()).value;
  return true;
}

// The success flag can be dropped because a failed calculation leaves no value, which the
// accessors turn into 0 or a zero vector.
static CalcValue Evaluated(const Str &expression, const Memp<CalcVar> &vars) {
  CalcValue value;
  Calculate(value, expression, vars);
  return value;
}
Int CalculateI(const Str &expression, const Memp<CalcVar> &vars) { return Evaluated(expression, vars).asInt(); }
Long CalculateL(const Str &expression, const Memp<CalcVar> &vars) { return Evaluated(expression, vars).asLong(); }
Flt CalculateF(const Str &expression, const Memp<CalcVar> &vars) { return Evaluated(expression, vars).asFlt(); }
Dbl CalculateD(const Str &expression, const Memp<CalcVar> &vars) { return Evaluated(expression, vars).asDbl(); }
VecD2 CalculateVD2(const Str &expression, const Memp<CalcVar> &vars) { return Evaluated(expression, vars).asVecD2(); }
VecD CalculateVD(const Str &expression, const Memp<CalcVar> &vars) { return Evaluated(expression, vars).asVecD(); }
VecD4 CalculateVD4(const Str &expression, const Memp<CalcVar> &vars) { return Evaluated(expression, vars).asVecD4(); }
}  // namespace XN
