/*
 * Keeps the installed sink in one atomic pointer and forwards reports to it on the reporting
 * thread.
 */
#include "physics/backend/BackendErrors.h"

#include <atomic>
#include <cmath>

namespace XN::Backend {
namespace {
std::atomic<ErrorSink *> Sink{nullptr};
}

void SetErrorSink(ErrorSink *sink) { Sink.store(sink); }

void ReportError(Int code, CChar8 *message, CChar8 *file, Int line) {
  // A single load serves the test and the call, so a concurrent SetErrorSink(nullptr) cannot slip
  // between them.
  if (ErrorSink *sink = Sink.load()) sink->reportError(code, message, file, line);
}

Bool CheckFinite(const Flt *values, Int count, CChar8 *message, CChar8 *file, Int line) {
  for (Int i = 0; i < count; i++)
    if (!std::isfinite(values[i])) {
      ReportError(ERROR_INVALID_PARAMETER, message, file, line);
      return false;
    }
  return true;
}
}  // namespace XN::Backend
