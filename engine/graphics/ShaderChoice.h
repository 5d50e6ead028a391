#pragma once
// The choice of a mesh part's techniques: per render mode (0..10) the technique that draws a
// part with its materials and vertex format, its forward-renderer set and its blended-with-light
// set. The application may replace each of the three choices by a hook; without one the default
// choice from the material shader files runs (mesh/DefaultShader.h, where these are defined).
//
// Also here: the material filter (non-null only while the parts that use one material are
// choosing again).
//
// Hooks and settings are set on the main thread while no mesh chooses; the choice functions
// read them from any thread (meshes choose when they are built, also on loader threads).
#include "base/Types.h"

namespace XN {
struct Material;
class ShaderTech;
struct ForwardSet;
struct BlendLightSet;

// The four materials of a part (slot 0 first; empty slots null).
struct MaterialList {
  const Material *m[4] = {};
};

struct ShaderChoiceHooks {
  ShaderTech *(*shaderHook)(Int mode, const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) = nullptr;
  ForwardSet *(*forwardShaderHook)(const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) = nullptr;
  BlendLightSet *(*blendLightShaderHook)(const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow) = nullptr;
  const Material *materialFilter = nullptr;
};
extern ShaderChoiceHooks ShaderChoice;

// Null for vtx_flags 0; else the hook's choice when the hook is set, else the default one
// (DefaultShader, DefaultForwardShader, DefaultBlendLightShader). The single-material forms pass
// the list {material, null, null, null}.
ShaderTech *GetShader(Int mode, const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow);
ShaderTech *GetShader(Int mode, const Material *material, UInt vtx_flags, Int lod_index, Bool allow);
ForwardSet *GetForwardShader(const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow);
ForwardSet *GetForwardShader(const Material *material, UInt vtx_flags, Int lod_index, Bool allow);
BlendLightSet *GetBlendLightShader(const MaterialList &list, UInt vtx_flags, Int lod_index, Bool allow);
BlendLightSet *GetBlendLightShader(const Material *material, UInt vtx_flags, Int lod_index, Bool allow);
}  // namespace XN
