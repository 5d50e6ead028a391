#pragma once
// The command line as one text, the form the engine's programs were written for: the program's
// name followed by its arguments, joined by blanks and quoted by the Windows command-line rules,
// and the split that leaves the arguments without the program's name.
#include "base/Types.h"

namespace XN {
class Str;

// argv joined into one text: each argument as it is when it needs no quotes, otherwise in
// double quotes with a quote inside written as \" and the backslashes before a quote (or before
// the closing quote) doubled, so the rules that split command lines give the arguments back.
// An empty argument is "". Arguments are UTF-8; bytes that are not become '?'.
Str CommandLineText(Int argc, CChar8 *const *argv);
// The text after the program's name: a name starting with a double quote ends at the next one,
// and the arguments begin one character after it, or two when a blank follows it; otherwise the
// name ends at the first blank and the arguments begin after it. Empty when the closing quote
// or the blank is missing, and for null.
Str CommandLineArguments(CChar *command);
}  // namespace XN
