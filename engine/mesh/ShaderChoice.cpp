/*
 * Picks the shader or shader set for a mesh part from its materials, vertex flags and LOD index.
 * The single-material overloads wrap their pointer in a list and forward to the list overloads,
 * which try the matching hook in the global ShaderChoice and otherwise use the built-in default.
 */
#include "graphics/ShaderChoice.h"

#include "mesh/DefaultShader.h"

namespace XN {
ShaderChoiceHooks ShaderChoice;

namespace {
// Sets slot 0 only; the other slots stay as MaterialList's own initialisation leaves them.
MaterialList SingleMaterial(const Material *material) {
  MaterialList list;
  list.m[0] = material;
  return list;
}
}  // namespace

ShaderTech *GetShader(Int mode, const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) {
  // Tested before the hook, so a hook is not called with zero flags.
  if (!vtx_flags) return nullptr;
  if (auto hook = ShaderChoice.shaderHook) return hook(mode, list, vtx_flags, lod_index, allow);
  return DefaultShader(mode, &list, vtx_flags, lod_index, allow);
}
ShaderTech *GetShader(Int mode, const Material *material, UInt vtx_flags, Int lod_index, Bool allow) {
  return GetShader(mode, SingleMaterial(material), vtx_flags, lod_index, allow);
}

ForwardSet *GetForwardShader(const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) {
  if (!vtx_flags) return nullptr;
  if (auto hook = ShaderChoice.forwardShaderHook) return hook(list, vtx_flags, lod_index, allow);
  return DefaultForwardShader(&list, vtx_flags, lod_index, allow);
}
ForwardSet *GetForwardShader(const Material *material, UInt vtx_flags, Int lod_index, Bool allow) {
  return GetForwardShader(SingleMaterial(material), vtx_flags, lod_index, allow);
}

BlendLightSet *GetBlendLightShader(const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) {
  if (!vtx_flags) return nullptr;
  if (auto hook = ShaderChoice.blendLightShaderHook) return hook(list, vtx_flags, lod_index, allow);
  // Unlike a hook, the default receives neither lod_index nor allow, so they have no effect here.
  return DefaultBlendLightShader(&list, vtx_flags);
}
BlendLightSet *GetBlendLightShader(const Material *material, UInt vtx_flags, Int lod_index, Bool allow) {
  return GetBlendLightShader(SingleMaterial(material), vtx_flags, lod_index, allow);
}
}  // namespace XN
