#pragma once
// GlProgram: a GL program linked from a vertex and a pixel (fragment) shader given as GLSL
// text. Main thread only.
//
// Failure: a shader that does not compile or a program that does not link gives false, with
// the driver's log in log(); no GL object is left behind and no GL error is raised.
#include "string/Str8.h"

namespace XN {
// The name of a program linked from the two texts; 0 with the log on failure (nothing left).
UInt GlLinkProgram(CChar8 *vertex, CChar8 *pixel, Str8 &log);

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram() { del(); }
  GlProgram(const GlProgram &) = delete;
  GlProgram &operator=(const GlProgram &) = delete;

  Bool create(CChar8 *vertex, CChar8 *pixel);
  void del();
  Bool is() const { return name_ != 0; }
  UInt glName() const { return name_; }
  // Why the last create failed (empty after a success).
  const Str8 &log() const { return log_; }

 private:
  UInt name_ = 0;
  Str8 log_;
};
}  // namespace XN
