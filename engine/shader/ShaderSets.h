#pragma once
// The technique sets of the default material shaders: for each key (the digits a material and
// mesh give, chosen by the material shader code), the techniques of the shader files "Blend
// Light" (blended with light, one per shadow-map split count) and "Forward" (one per light kind
// of the forward renderer). Entries are made on first use through the maps' create callbacks
// and kept; they point into Shaders of the "Shader" cache. A missing file or technique stops the
// program (Shader::getTech); at shader model SM_2 the shadowed variants stay null.
//
// Keys compare as unsigned bytes, first byte first. Threads: the maps' own locks.
#include "cache/Map.h"
#include "shader/TechNames.h"

namespace XN {
class ShaderTech;

struct BlendLightKey {
  Byte b[10];  // b[9]: the shadows digit, which turns on slots 1 to 6
};
struct BlendLightSet {
  ShaderTech *techs[7];  // slot n: n shadow-map splits (0: none)
};
struct ForwardKey {
  Byte b[11];  // b[3]: the bump digit, 0 unlit
};
struct ForwardSet {
  Bool unlit;
  // techs[s - 1] is slot s: 1 no light, 2 directional, 3-8 directional with 1-6 shadow splits,
  // 9-10 point without and with shadow, 11-12 square, 13-14 cone.
  ShaderTech *techs[14];
};

extern Map<BlendLightKey, BlendLightSet> BlendLightShaders;
extern Map<ForwardKey, ForwardSet> ForwardShaders;

// The technique names of a set, pure (the create callbacks and the shader tool run them):
// names[n] for slot n, the same name seven times unless shadowed (the key's shadows digit set
// and a shader model above SM_2), then slots 1-6 name their split counts.
void BlendLightTechNames(const BlendLightKey &key, Bool shadowed, Str8 (&names)[7]);
// names[s - 1] for slot s, empty where the slot stays null (the shadowed slots unless shadowed);
// true for an unlit key (bump digit 0), whose one name fills every slot.
Bool ForwardTechNames(const ForwardKey &key, Bool shadowed, Str8 (&names)[14]);

Bool BlendLightShaderCreate(BlendLightSet &set, const BlendLightKey &key, Ptr user = nullptr);
Bool ForwardShaderCreate(ForwardSet &set, const ForwardKey &key, Ptr user = nullptr);
}  // namespace XN
