#pragma once
// The start of a hand-written 2-D frame of the GUI drawing benchmarks, as the engine's 2-D
// drawing sets it up: the framebuffer of set bound with a w x h viewport; culling, depth, scissor
// and stencil off; alpha blending (colour by source alpha, alpha added over the rest); every
// channel written; cleared to transparent black; program in use, with its "scale" taking screen
// units to clip space (1 / D.w, 1 / D.h) and its "shift" moving positions half a pixel left and
// up, where the engine's display coordinates put pixel edges.
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "graphics/Display.h"

namespace XNBench {
inline void BeginHand2DFrame(const XN::GlAttachments &set, XN::Int w, XN::Int h, GLuint program) {
  using namespace XN;
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(set));
  Gl->Viewport(0, 0, w, h);
  for (GLenum cap : {GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST}) Gl->Disable(cap);
  Gl->Enable(GL_BLEND);
  Gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Gl->ColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  Gl->ClearColor(0, 0, 0, 0);
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  Gl->UseProgram(program);
  Gl->Uniform3f(Gl->GetUniformLocation(program, "scale"), 1 / D.w, 1 / D.h, 0);
  Gl->Uniform3f(Gl->GetUniformLocation(program, "shift"), -1.0f / Flt(w), 1.0f / Flt(h), 0);
}
}  // namespace XNBench
