/*
 * Turns a material key into the technique pointers that drawing uses. On a key's first use a map
 * runs its create callback, which composes one technique name per slot and looks each name up in
 * the shader file. Composing is kept apart from the lookup, so names can be had without loading a
 * shader.
 */
#include "shader/ShaderSets.h"

#include <cstring>

#include "graphics/Display.h"
#include "shader/Shader.h"

namespace XN {
namespace {
// Reduces memcmp's result, whose size is unspecified, to -1, 0 or 1. The key arrays have no
// padding between their bytes, so the whole of b is compared.
template <typename Key> Int CompareKeys(const Key &a, const Key &b) {
  Int c = std::memcmp(a.b, b.b, sizeof(a.b));
  return c < 0 ? -1 : c > 0;
}

Shader &SetShader(CChar *file) { return *Shaders.require(file); }
}  // namespace

Map<BlendLightKey, BlendLightSet> BlendLightShaders(64, CompareKeys<BlendLightKey>, BlendLightShaderCreate);
Map<ForwardKey, ForwardSet> ForwardShaders(64, CompareKeys<ForwardKey>, ForwardShaderCreate);

void BlendLightTechNames(const BlendLightKey &key, Bool shadowed, Str8 (&names)[7]) {
  Int numbers[11];
  for (Int i = 0; i < 10; i++) numbers[i] = key.b[i];
  numbers[10] = 0;
  for (Str8 &name : names) name = TechNameBlendLight(numbers);
  // Slot 0 keeps split number 0. With digits 1000000001 and shadowed set, slot 0 is T10000000010
  // and slot 2 is T10000000012.
  if (shadowed && key.b[9])
    for (Int n = 1; n <= 6; n++) {
      numbers[10] = n;
      names[n] = TechNameBlendLight(numbers);
    }
}

Bool ForwardTechNames(const ForwardKey &key, Bool shadowed, Str8 (&names)[14]) {
  Int numbers[20] = {};
  for (Int i = 0; i < 10; i++) numbers[i] = key.b[i];
  if (!key.b[3]) {
    for (Str8 &name : names) name = TechNameForward(numbers);  // the nine light numbers and the last stay 0
    return true;
  }
  numbers[19] = key.b[10];
  // The nine light numbers of a slot: directional, shadowed, splits, point, shadowed, square,
  // shadowed, cone, shadowed.
  auto slot = [&](Int s, std::initializer_list<Int> lights) {
    // The array is shared by all slots, so each call must pass all nine numbers, or digits of the
    // slot before would remain.
    Int i = 10;
    for (Int v : lights) numbers[i++] = v;
    names[s - 1] = TechNameForward(numbers);
  };
  for (Str8 &name : names) name.clear();
  slot(1, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  slot(2, {1, 0, 0, 0, 0, 0, 0, 0, 0});
  slot(9, {0, 0, 0, 1, 0, 0, 0, 0, 0});
  slot(11, {0, 0, 0, 0, 0, 1, 0, 0, 0});
  slot(13, {0, 0, 0, 0, 0, 0, 0, 1, 0});
  if (shadowed) {
    // The splits digit is rounded up to an even number: s = 1 to 6 gives 2, 2, 4, 4, 6, 6, so
    // slots 3 and 4 share a name.
    for (Int s = 1; s <= 6; s++) slot(2 + s, {1, 1, (s + 1) & ~1, 0, 0, 0, 0, 0, 0});
    slot(10, {0, 0, 0, 1, 1, 0, 0, 0, 0});
    slot(12, {0, 0, 0, 0, 0, 1, 1, 0, 0});
    slot(14, {0, 0, 0, 0, 0, 0, 0, 1, 1});
  }
  return false;
}

Bool BlendLightShaderCreate(BlendLightSet &set, const BlendLightKey &key, Ptr) {
  Shader &shader = SetShader(u"Blend Light");
  Str8 names[7];
  BlendLightTechNames(key, D.shaderModel != SM_2, names);
  set.techs[0] = shader.getTech(names[0]);
  for (Int n = 6; n >= 1; n--) set.techs[n] = shader.getTech(names[n]);
  return true;
}

Bool ForwardShaderCreate(ForwardSet &set, const ForwardKey &key, Ptr) {
  Shader &shader = SetShader(u"Forward");
  Str8 names[14];
  set.unlit = ForwardTechNames(key, D.shaderModel != SM_2, names);
  // An empty name must not reach getTech, which stops the program when a technique is missing.
  for (Int s = 0; s < 14; s++) set.techs[s] = names[s].length() ? shader.getTech(names[s]) : nullptr;
  return true;
}
}  // namespace XN
