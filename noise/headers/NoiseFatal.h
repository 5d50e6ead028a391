#pragma once
// The library's fatal error: the program ends through XN::ErrorExitAt with the message and the
// place of the check: the library file that holds it (such as noise/Source/NoiseClamp) and its
// line. NOISE_AT("noise/Source/NoiseClamp") names the place of the check it is written at.
#include "services/ErrorExit.h"

namespace noise {
using SourcePlace = XN::SourcePlace;

#define NOISE_AT(file) XN_AT(file)

[[noreturn]] void Fatal(const char *message, SourcePlace at);
}  // namespace noise
