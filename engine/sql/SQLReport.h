#pragma once
// The optional message text and error code an SQL operation reports through: cleared when it
// starts, the failure's text (error 0 for the client's own failures) when it fails. And the
// texts SQL cannot carry: the database reads a statement up to its first NUL character, and the
// engine's texts drop NUL characters when they are joined, so a name or value holding one would
// silently name or store something else; such a statement is refused instead.
#include "string/Str.h"

namespace XN {
inline constexpr CChar8 *SQLNulMessage = "A name or value holds a NUL character, which SQL text can't carry";

inline Bool SQLHoldsNul(const Str &text) {
  for (Int i = 0; i < text.length(); i++)
    if (!text[i]) return true;
  return false;
}

inline void SQLReportClear(Str *messages, Int *error) {
  if (messages) messages->clear();
  if (error) *error = 0;
}
// Always false, for `return SQLReportFail(...)`.
inline Bool SQLReportFail(Str *messages, Int *error, const Str &text) {
  SQLReportClear(messages, error);
  if (messages) *messages = text;
  return false;
}
}  // namespace XN
