#pragma once
// The expression calculator: evaluates texts such as 'Vec(1, 2, 3) * Sqrt(2) + x' into a
// CalcValue. An expression holds numbers (read by TextValue), the constants "pi" and "e", the
// caller's variables, the operators below, brackets, commas and the built-in functions of
// CalcFunctions.h. Names (constants, functions, variables) match without regard to case, in
// that order, so a variable named like a constant or a function is never reached; among
// variables of one name the last wins.
//
// Operators, tightest first (priority numbers): "!" "~" (0, one operand, applied as soon as a
// value follows); "**" (1); "*" "/" "%" (2); "+" "-" (3); "&" "|" "^" (4); "<<" ">>" (5);
// "==" "!=" ">" "<" ">=" "<=" (6); "&&" "||" "^^" (7). The bitwise operators bind tighter than
// the shifts and both tighter than the comparisons, unlike C: '1 << 2 & 3' is 4. Operators of
// one priority associate to the left, "**" too ('2 ** 3 ** 2' is 64). A "+" or "-" at the start
// or after an operator other than ")" is a sign that applies as soon as a value follows
// ('-2 ** 2' is 4). A single "=" is ignored ('2 + 3 =' is 5).
//
// Failures give false, a value of no type and a message in CalcError (the calling thread's):
// a number TextValue cannot read ('0x'): empty; a name of 256 or more characters: empty; a
// name that matches nothing: the name; a character that is no operator (any white space but
// the space, '#', '$', '?', ':', ';', brackets other than round ones, quotes...): the rest of
// the expression from it; types an operator or function does not take: its type-error text.
// Messages are cut to 127 characters. An expression that reads but does not reduce to one
// value ('', '1 2', 'Sin 1', '(1, 2)', '3 +', a call with the wrong number of arguments) gives
// true and a value of no type.
#include "calc/CalcFunctions.h"
#include "calc/CalcValue.h"
#include "memory/Meml.h"
#include "memory/Memp.h"
#include "string/Str.h"

namespace XN {
struct CalcVar {
  Str name;
  CalcValue value;
};

struct CalcOp {
  Byte priority;  // 1 binds tightest; 8 is the comma and 9 the brackets
  Byte arity;     // 1 or 2 operands; 0 for the comma and the brackets
  CChar8 *text;   // as written, and the name in its error texts
  union {
    Bool (*unary)(CalcValue &x);
    Bool (*binary)(CalcValue &a, const CalcValue &b);
  };
};
// The 25 rows: "!", "~", "+", "-", "*", "**", "/", "%", "&", "|", "^", "<<", ">>", "==", "!=",
// ">", "<", ">=", "<=", "&&", "||", "^^", ",", "(", ")".
extern const CalcOp CalcOps[25];

enum CNODE_KIND : Int {
  CNODE_OP = 1,
  CNODE_VALUE = 2,
  CNODE_FUNC = 4,
};
// One token of an expression being evaluated.
struct CalcNode {
  Int kind = 0;
  union {
    Int op;                // CNODE_OP: the row in CalcOps
    CalcValue value;       // CNODE_VALUE
    const CalcFunc *func;  // CNODE_FUNC
  };

  CalcNode() : value() {}
};

// Evaluates expression with the variables; see above.
Bool Calculate(CalcValue &value, const Str &expression, const Memp<CalcVar> &vars = Memp<CalcVar>());

// Calculate and the conversion of CalcValue: Int, Long, Flt, Dbl, VecD2, VecD and VecD4. A
// failed or valueless expression gives 0 or a zero vector.
Int CalculateI(const Str &expression, const Memp<CalcVar> &vars = Memp<CalcVar>());
Long CalculateL(const Str &expression, const Memp<CalcVar> &vars = Memp<CalcVar>());
Flt CalculateF(const Str &expression, const Memp<CalcVar> &vars = Memp<CalcVar>());
Dbl CalculateD(const Str &expression, const Memp<CalcVar> &vars = Memp<CalcVar>());
VecD2 CalculateVD2(const Str &expression, const Memp<CalcVar> &vars = Memp<CalcVar>());
VecD CalculateVD(const Str &expression, const Memp<CalcVar> &vars = Memp<CalcVar>());
VecD4 CalculateVD4(const Str &expression, const Memp<CalcVar> &vars = Memp<CalcVar>());

// The readers of one name (letters, digits and '.') and of one operator at text, which they
// advance past it, appending its node; false on a failure, with CalcError set.
Bool CalcParseName(Meml<CalcNode> &nodes, CChar *&text, const Memp<CalcVar> &vars);
Bool CalcParseOp(Meml<CalcNode> &nodes, CChar *&text);
}  // namespace XN
