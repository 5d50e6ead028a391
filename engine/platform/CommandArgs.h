#pragma once
// A parameter text split into program arguments by the Windows command-line rules, so that
// texts written for those programs give the same arguments here, and no shell ever reads them;
// and values quoted for such a text.
// Any thread.
#include "base/Types.h"

namespace XN {
class Str;
template <typename T> class Memc;

// Clears args and fills it with the arguments of text. Blanks (space, tab) separate arguments
// outside double quotes; a double quote starts or ends a quoted part (inside one, two double
// quotes give one literal quote); 2n backslashes before a double quote give n backslashes and
// the quote acts as above, 2n + 1 give n backslashes and a literal quote; backslashes before
// anything else stay as they are. "" gives an empty argument.
void SplitCommandArgs(const Str &text, Memc<Str> &args);

// Appends the value in double quotes so that SplitCommandArgs gives it back whole: a '"' inside
// becomes \", and the backslashes before it or before the closing quote are doubled. False,
// appending nothing, when the value holds a control character (below 32), which no argument
// may carry.
Bool AppendQuotedArg(Str &out, const Str &value);
}  // namespace XN
