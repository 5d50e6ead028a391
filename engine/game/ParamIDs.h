#pragma once
// The identifier list of a parameter as kept in its text: 8 UTF-16 units (the 16 bytes, low
// byte first) per UID, so a list of n identifiers is a text of length 8 x n.
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
constexpr Int ParamIDUnits = 8;  // text units per identifier

inline Int ParamIDCount(const Str &text) { return text.length() / ParamIDUnits; }
// Identifier i (0 <= i < ParamIDCount(text)).
UID ParamIDAt(const Str &text, Int i);
// The text of count identifiers.
Str ParamIDsText(const UID *ids, Int count);
}  // namespace XN
