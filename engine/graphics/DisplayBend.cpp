// The wind-bending clock of the display: the phases that grass and leaves sway by.
#include "services/Time.h"
#include "graphics/Display.h"
#include "graphics/ShaderParam.h"
#include "math/Vec4.h"

namespace XN {
void Display::bendFactorUpdate() {
  bendTime += Flt(Time.delta);
  Flt t = bendTime;
  if (ShaderParam *p = FindShaderParam("BendFactor"))
    p->set(Vec4(t * 1.6f + 0.1f, t * 1.2f + 0.5f, t * 1.4f + 0.7f, t * 1.1f + 1.1f));
}
}  // namespace XN
