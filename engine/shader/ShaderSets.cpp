#include "shader/ShaderSets.h"

#include <cstring>

#include "graphics/Display.h"
#include "shader/Shader.h"

namespace XN {
namespace {
template <typename Key> Int CompareKeys(const Key &a, const Key &b) {
  Int c = std::memcmp(a.b, b.b, sizeof(a.b));
  return c < 0 ? -1 : c > 0;
}

Shader &SetShader(CChar *file) { return *Shaders.require(file); }
}  // namespace

Map<BlendLightKey, BlendLightSet> BlendLightShaders(64, CompareKeys<BlendLightKey>, BlendLightShaderCreate);
Map<ForwardKey, ForwardSet> ForwardShaders(64, CompareKeys<ForwardKey>, ForwardShaderCreate);

Bool BlendLightShaderCreate(BlendLightSet &set, const BlendLightKey &key, Ptr) {
  Shader &shader = SetShader(u"Blend Light");
  Int numbers[11];
  for (Int i = 0; i < 10; i++) numbers[i] = key.b[i];
  numbers[10] = 0;
  ShaderTech *plain = shader.getTech(TechNameBlendLight(numbers));
  for (ShaderTech *&t : set.techs) t = plain;
  if (D.shaderModel != SM_2 && key.b[9])
    for (Int n = 6; n >= 1; n--) {
      numbers[10] = n;
      set.techs[n] = shader.getTech(TechNameBlendLight(numbers));
    }
  return true;
}

Bool ForwardShaderCreate(ForwardSet &set, const ForwardKey &key, Ptr) {
  Shader &shader = SetShader(u"Forward");
  Int numbers[20] = {};
  for (Int i = 0; i < 10; i++) numbers[i] = key.b[i];
  if (!key.b[3]) {
    ShaderTech *t = shader.getTech(TechNameForward(numbers));  // the nine light numbers and the last stay 0
    for (ShaderTech *&slot : set.techs) slot = t;
    set.unlit = true;
    return true;
  }
  set.unlit = false;
  numbers[19] = key.b[10];
  // The nine light numbers of a slot: directional, shadowed, splits, point, shadowed, square,
  // shadowed, cone, shadowed.
  auto slot = [&](Int s, std::initializer_list<Int> lights) {
    Int i = 10;
    for (Int v : lights) numbers[i++] = v;
    set.techs[s - 1] = shader.getTech(TechNameForward(numbers));
  };
  for (ShaderTech *&t : set.techs) t = nullptr;
  slot(1, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  slot(2, {1, 0, 0, 0, 0, 0, 0, 0, 0});
  slot(9, {0, 0, 0, 1, 0, 0, 0, 0, 0});
  slot(11, {0, 0, 0, 0, 0, 1, 0, 0, 0});
  slot(13, {0, 0, 0, 0, 0, 0, 0, 1, 0});
  if (D.shaderModel != SM_2) {
    for (Int s = 6; s >= 1; s--) slot(2 + s, {1, 1, (s + 1) & ~1, 0, 0, 0, 0, 0, 0});
    slot(10, {0, 0, 0, 1, 1, 0, 0, 0, 0});
    slot(12, {0, 0, 0, 0, 0, 1, 1, 0, 0});
    slot(14, {0, 0, 0, 0, 0, 0, 0, 1, 1});
  }
  return true;
}
}  // namespace XN
