/*
 * Turns the results of a failed display mode change into a readable message and ends the program
 * with it. DisplayModeError builds the text from the names ResetResultName gives and hands it to
 * ErrorExit.
 */
#include "graphics/DisplayModeError.h"

#include "services/ErrorExit.h"
#include "string/Str.h"

namespace XN {
CChar8 *ResetResultName(Int result) {
  switch (result) {
    case RESET_OK: return "RESET_OK";
    case RESET_DEVICE_NOT_CREATED: return "RESET_DEVICE_NOT_CREATED";
    case RESET_CUSTOM_LOST_FAILED: return "RESET_CUSTOM_LOST_FAILED";
    case RESET_CUSTOM_RESET_FAILED: return "RESET_CUSTOM_RESET_FAILED";
    case RESET_DEVICE_RESET_FAILED: return "RESET_DEVICE_RESET_FAILED";
    case RESET_RENDER_TARGET_FAILED: return "RESET_RENDER_TARGET_FAILED";
    default: return "RESET_UNKNOWN";
  }
}

// Display::mode passes one result twice, which gives the short message. Display::modeSafe passes
// the results of the new mode and of the restore, so two equal failures there also read as one.
void DisplayModeError(Int new_result, Int old_result) {
  Str text;
  if (new_result == old_result) {
    text += "Can't set display mode: ";
    text += ResetResultName(new_result);
  } else {
    text += "Can't set new display mode: ";
    text += ResetResultName(new_result);
    text += "\nCan't set old display mode: ";
    text += ResetResultName(old_result);
  }
  if (new_result == RESET_DEVICE_RESET_FAILED || old_result == RESET_DEVICE_RESET_FAILED)
    text += "\nDid you forget to delete IMAGE_RT Image in D.lost on DX9?";
  ErrorExit(text);
}
}  // namespace XN
