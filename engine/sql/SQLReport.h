#pragma once
// The optional message text and error code an SQL operation reports through: cleared when it
// starts, the failure's text (error 0 for the client's own failures) when it fails.
#include "string/Str.h"

namespace XN {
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
