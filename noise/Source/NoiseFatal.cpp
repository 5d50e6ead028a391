/*
 * Passes a noise error's message and source place on to ErrorExitAt.
 */
#include "NoiseFatal.h"

namespace noise {
void Fatal(const char *message, SourcePlace at) { XN::ErrorExitAt(message, at); }
}  // namespace noise
