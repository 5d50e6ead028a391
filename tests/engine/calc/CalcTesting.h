#pragma once
// Helpers of the calculator tests: a value or an evaluation written as one short text, so that
// tables of expressions can state type, value and message together.
#include <string>

#include "calc/CalcValue.h"
#include "calc/Calculator.h"
#include "support/StrText.h"

namespace XN {
using XNTest::Narrow;

// "Int 4", "Real 0.5", "Vec2 2, -1" (reals with up to 9 decimals, trailing zeros left out) or
// "none".
inline std::string Describe(const CalcValue &v) {
  if (v.type == CVAL_NONE) return "none";
  return std::string(v.typeName()) + " " + Narrow(v.asText(-9));
}

// The evaluation of expression: the value as Describe writes it, or "error: " and CalcError
// when it fails ("error: bad" when a failure leaves a value behind).
inline std::string Evaluate(const char *expression, const Memp<CalcVar> &vars = Memp<CalcVar>()) {
  CalcValue value;
  value.setInt(12345);  // must be replaced
  if (Calculate(value, Str(expression), vars)) return Describe(value);
  return value.type == CVAL_NONE ? "error: " + Narrow(CalcError) : "error: bad";
}

struct CalcCase {
  const char *expression, *expected;
};
}  // namespace XN
