/*
 * Passes each request for a mesh part's shaders to the matching hook in the global ShaderChoice.
 * The single-material forms wrap their material in a list and call the list forms, so the checks
 * for each kind of choice stand in one place. The result is null when vtx_flags is 0 or the hook
 * is not set.
 */
#include "graphics/ShaderChoice.h"

namespace XN {
ShaderChoiceHooks ShaderChoice;

namespace {
MaterialList SingleMaterial(const Material *material) {
  MaterialList list;
  // Only slot 0 is written; the others stay null through MaterialList's default initialiser.
  list.m[0] = material;
  return list;
}
}  // namespace

ShaderTech *GetShader(Int mode, const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) {
  // Returning early for 0 lets a hook rely on non-zero vtx_flags when called from here.
  if (!vtx_flags || !ShaderChoice.shaderHook) return nullptr;
  return ShaderChoice.shaderHook(mode, list, vtx_flags, lod_index, allow);
}
ShaderTech *GetShader(Int mode, const Material *material, UInt vtx_flags, Int lod_index, Bool allow) {
  return GetShader(mode, SingleMaterial(material), vtx_flags, lod_index, allow);
}

ForwardSet *GetForwardShader(const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) {
  if (!vtx_flags || !ShaderChoice.forwardShaderHook) return nullptr;
  return ShaderChoice.forwardShaderHook(list, vtx_flags, lod_index, allow);
}
ForwardSet *GetForwardShader(const Material *material, UInt vtx_flags, Int lod_index, Bool allow) {
  return GetForwardShader(SingleMaterial(material), vtx_flags, lod_index, allow);
}

BlendLightSet *GetBlendLightShader(const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) {
  if (!vtx_flags || !ShaderChoice.blendLightShaderHook) return nullptr;
  return ShaderChoice.blendLightShaderHook(list, vtx_flags, lod_index, allow);
}
BlendLightSet *GetBlendLightShader(const Material *material, UInt vtx_flags, Int lod_index, Bool allow) {
  return GetBlendLightShader(SingleMaterial(material), vtx_flags, lod_index, allow);
}
}  // namespace XN
