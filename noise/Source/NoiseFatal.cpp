#include "NoiseFatal.h"

#include "application/ErrorExit.h"
#include "string/Concat.h"
#include "string/Str.h"

namespace noise {
void Fatal(const char *message, SourcePlace at) {
  XN::Str text;
  text += message;
  text += "\nFile: \"";
  text += at.file;
  text += "\"\nLine: ";
  text += at.line;
  XN::ErrorExit(text);
}
}  // namespace noise
