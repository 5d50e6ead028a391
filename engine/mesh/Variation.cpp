#include "mesh/Variation.h"

#include "mesh/Material.h"

namespace XN {
void Variation::del() {
  material.clear();
  clearTechniques();
}

void Variation::clearTechniques() {
  for (ShaderTech *&t : technique) t = nullptr;
  forwardSet = nullptr;
  blendLightSet = nullptr;
}

void Variation::copyTechniques(const Variation &src) {
  for (Int i = 0; i < RENDER_MODES; i++) technique[i] = src.technique[i];
  forwardSet = src.forwardSet;
  blendLightSet = src.blendLightSet;
}
}  // namespace XN
