/*
 * Runs the application's whole life; a failed preCreate also skips create.
 */
#include "application/Run.h"

#include "application/Application.h"

namespace XN {
void RunApplication() {
  if (App.preCreate() && App.create()) App.loop();
  App.del();
}
}  // namespace XN
