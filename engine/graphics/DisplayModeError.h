#pragma once
// The fatal stop for a display mode or device reset that failed, naming the results.
#include "graphics/DisplayDriver.h"

namespace XN {
// "RESET_OK" to "RESET_RENDER_TARGET_FAILED"; "RESET_UNKNOWN" for any other value.
CChar8 *ResetResultName(Int result);
// Stops the program: when both results are equal "Can't set display mode: " and its name, else
// "Can't set new display mode: " new_result's name, a line feed, "Can't set old display mode: "
// old_result's name. When either is RESET_DEVICE_RESET_FAILED a line feed and "Did you forget to
// delete IMAGE_RT Image in D.lost on DX9?" follow. Never returns.
[[noreturn]] void DisplayModeError(Int new_result, Int old_result);
}  // namespace XN
