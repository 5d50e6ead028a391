// The expression calculator over random expressions: each input byte picks a token (numbers in
// every form the reader knows, names of constants, functions and variables, operators, brackets)
// or a character (Latin-1 for one byte, any of the first 1536 characters, control characters
// and punctuation among them, for two). Whatever the text, the evaluation ends, a failure leaves no value, and CalcError
// holds at most 127 characters.
#include <cstdint>
#include <cstdlib>

#include "calc/Calculator.h"
#include "memory/Memc.h"
#include "calc/TextValue.h"

namespace {
const char *const Tokens[] = {
    "0",    "1",      "2.5",  ".5",   "1e3",    "1.5e-2", "0x1F",  "0b101", "0x",    "0x1.8p3", "9223372036854775808",
    "pi",   "e",      "x",    "v",    "none",   "Vec2",   "Vec",   "Vec4",  "Min",   "Lerp",    "LerpSmoothPow",
    "Sqrt", "Round",  "Len",  "Dot",  "Cross",  "Perp",   "Frac",  "Sign",  "!",     "~",       "+",
    "-",    "*",      "**",   "/",    "%",      "&",      "|",     "^",     "<<",    ">>",      "==",
    "!=",   ">",      "<",    ">=",   "<=",     "&&",     "||",    "^^",    ",",     "(",       ")",
    "=",    " ",      "1<<63", "(",   ")",      ",",      "-",     "Log",   "Avg",   "AlignRound", "1e400",
};
constexpr int TokenCount = sizeof(Tokens) / sizeof(Tokens[0]);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  Str text;
  for (size_t k = 0; k < size; k++) {
    uint8_t b = data[k];
    if (b < 2 * TokenCount)
      text += Tokens[b % TokenCount];
    else if (b < 250 || k + 1 >= size)
      text += Char(b);  // Latin-1 characters, which read as names
    else
      text += Char((b - 250) << 8 | data[++k]);  // any of the first 1536 characters
  }
  Memc<CalcVar> vars;
  CalcVar &x = vars.New();
  x.name = "x";
  x.value.setInt(-7);
  CalcVar &v = vars.New();
  v.name = "v";
  v.value.set(VecD(1, -2, 3));
  vars.New().name = "none";

  CalcValue value;
  Bool ok = Calculate(value, text, vars);
  if (!ok && value.type != CVAL_NONE) abort();
  if (value.type < CVAL_NONE || value.type > CVAL_VEC4) abort();
  Int length = 0;
  while (length < 128 && CalcError[length]) length++;
  if (length > 127) abort();

  // The number reader never reads past the end of the text.
  CalcValue number;
  CChar *start = text.length() ? static_cast<CChar *>(text) : u"";
  CChar *end = TextValue(start, number, true);
  if (end < start || end > start + Length(start)) abort();
  return 0;
}
