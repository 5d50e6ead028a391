#pragma once
// Errors of the backend. Bullet reports none, so the backend reports its own validation
// failures (non-finite values, degenerate geometry, bad cooked data) to the installed sink with
// the codes below, the call's name and what was wrong. Without a sink reports are dropped.
// Any thread; the sink is called without the backend lock held by this call's own code.
#include "physics/backend/BackendTypes.h"

namespace XN::Backend {
enum ERROR_CODE : Int {
  ERROR_INVALID_PARAMETER = 4,
  ERROR_INVALID_OPERATION = 8,
  ERROR_INTERNAL = 32,
};

struct ErrorSink {
  virtual ~ErrorSink() = default;
  virtual void reportError(Int code, CChar8 *message, CChar8 *file, Int line) = 0;
};

// Installs the sink (null: none). Install before the backend is used from several threads.
void SetErrorSink(ErrorSink *sink);
void ReportError(Int code, CChar8 *message, CChar8 *file, Int line);
#define XN_BACKEND_ERROR(code, message) ::XN::Backend::ReportError(code, message, __FILE__, __LINE__)

// True when every value is finite; otherwise reports message (code 4).
Bool CheckFinite(const Flt *values, Int count, CChar8 *message, CChar8 *file, Int line);
}  // namespace XN::Backend
