#pragma once
// The library's fatal error: the program ends through XN::ErrorExit with the message, then
// "\nFile: \"", the library file that holds the check (such as noise\Source\NoiseClamp), then
// "\"\nLine: " and the line of the check. NOISE_AT("noise\\Source\\NoiseClamp") names the
// place of the check it is written at.
#include "base/Types.h"

namespace noise {
struct SourcePlace {
  const char *file;
  XN::Int line;
};

#define NOISE_AT(file) (::noise::SourcePlace{file, __LINE__})

[[noreturn]] void Fatal(const char *message, SourcePlace at);
}  // namespace noise
