#pragma once
// The display on the memory device for a whole benchmark program: buffers and declarations work
// in memory. MemoryDisplay() creates it on first use; it is deleted at exit with the frame's
// pending uploads and deletions run.
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"

struct BenchDisplay {
  XN::MemoryGl gl;
  BenchDisplay() { XN::D.create(); }
  ~BenchDisplay() {
    XN::D.del();
    XN::GlUploadStep(1LL << 40);
    XN::GlDeleteQueued();
  }
};
inline BenchDisplay &MemoryDisplay() {
  static BenchDisplay display;
  return display;
}
