#pragma once
// Quick checks of address texts: whether a text is an address to open, and a plausible e-mail
// or web address. Shape checks only: nothing is looked up. Any thread.
#include "base/Types.h"

namespace XN {
class Str;

// The tutorial: the text begins (without case) with "http://", "https://", "ftp://",
// "mailto://", "tel://", "fb://" or "steam://". kelvor_editor: any scheme: a non-empty text that
// continues with "://" after a run (maybe empty) of a-z, A-Z, 0-9 and '-'.
Bool HasURLScheme(const Str &text);
// Longer than 4 characters, first and last above ' ', one '@' not in first place, then a '.'
// that does not follow the '@' at once and has at least one character after it.
Bool ValidEmail(const Str &text);
// "http://" or "https://" (without case, '\' as '/') followed by a host holding a '.' that is
// not its first character and has at least one character after it.
Bool ValidURL(const Str &text);
}  // namespace XN
