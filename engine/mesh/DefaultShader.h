#pragma once
// The default choice of a mesh part's techniques from its materials: what GetShader,
// GetForwardShader and GetBlendLightShader (graphics/ShaderChoice.h) run when no hook is set.
// The part's first three materials, its vertex components (MESH_FLAG bits), the level of detail
// and a few display and renderer settings become a technique name (shader/TechNames.h) in the
// shader file of the slot, or a key of the forward and blended-light set maps
// (shader/ShaderSets.h).
//
// Two layers: the name and key functions are pure (settings passed in, nothing loaded), so
// tests and the shader tool can run them over every input the programs can give; DefaultShader,
// DefaultForwardShader and DefaultBlendLightShader read the current settings
// (MaterialShaderSettings::Current) and take the technique from the "Shader" cache. A name that
// its file lacks stops the program with "Error accessing ShaderTech \"name\" in Shader
// \"file\"." (Shader::getTech).
//
// A null list, or a null first entry, stands for MaterialDefault. Threads: any (meshes choose on
// loader threads too); the settings must not change while a choice runs, and the caches and
// maps take their own locks.
#include "base/Types.h"
#include "graphics/RendererDraw.h"
#include "string/Str8.h"

namespace XN {
struct Material;
struct MaterialList;
class ShaderTech;
struct ForwardKey;
struct ForwardSet;
struct BlendLightKey;
struct BlendLightSet;

// The settings a choice reads: the display's technique settings, its shader model and the
// renderer's pipeline fields.
struct MaterialShaderSettings {
  Int bumpMode = 2, detailMode = 2, reflectMode = 2;
  Bool macroEnabled = true, groupBEnabled = true;
  Byte shaderModel = 3;  // SHADER_MODEL; SM_GL
  RENDER_PATH typeRequested = RT_DEFERRED;
  Bool defaultShaderFlag = true, needDeferred = true, needForward = false;
  // From D and Renderer.
  static MaterialShaderSettings Current();
};

// The levels of one material: texture 0 (no base image or no first texture coordinates), 1 or
// 2 (a second base image); bump 0 to 5 (below); the detail, macro and reflection maps usable.
// e is the full-detail flag: level 0 and not slot 3.
Int MaterialTexLevel(const Material &m, UInt vtx_flags);
// 0 without normals; 1 without tangents and first texture coordinates, with bumpMode below 1
// or either base image missing; with bumpMode above 1, a bump height above 0.0002 and e: 5 for
// bumpMode 3 when the shader model is not SM_2 (in the editor neither SM_2 nor SM_3), else 4
// for a height above 0.03, else 3; otherwise 2 with a normal strength above 0.0002, else 1. The
// one place the rule lives.
Int MaterialBumpLevel(const Material &m, UInt vtx_flags, Bool e, const MaterialShaderSettings &s);
// MaterialBumpLevel with the current settings, parallax_allowed as e.
Int BumpMode(const Material &material, UInt vertex_flags, Bool parallax_allowed);
Bool MaterialDetailUsable(const Material &m, UInt vtx_flags, Bool e);
Bool MaterialMacroUsable(const Material &m, UInt vtx_flags, Int lod_index);
Bool MaterialReflectUsable(const Material &m, UInt vtx_flags);

// A chosen technique by name: the shader file and the technique in it.
struct TechChoice {
  CChar8 *file = nullptr;
  Str8 name;
};

// Slot s (render mode 0..10): false (no technique) for vtx_flags 0, a slot outside 0..10 or a
// condition of the slot that fails.
Bool DefaultShaderName(Int slot, const MaterialList *list, UInt vtx_flags, Int lod_index, Bool allow, const MaterialShaderSettings &s,
                       TechChoice &out);
// The set keys; false where the set is null.
Bool DefaultBlendLightKey(const MaterialList *list, UInt vtx_flags, const MaterialShaderSettings &s, BlendLightKey &key);
Bool DefaultForwardKey(const MaterialList *list, UInt vtx_flags, Int lod_index, Bool allow, const MaterialShaderSettings &s,
                       ForwardKey &key);

// The techniques themselves, with the current settings (no hook is consulted); null while no
// shader device is installed (the GL display installs one; the null and memory displays draw no
// material shaders).
ShaderTech *DefaultShader(Int slot, const MaterialList *list, UInt vtx_flags, Int lod_index, Bool allow);
BlendLightSet *DefaultBlendLightShader(const MaterialList *list, UInt vtx_flags);
ForwardSet *DefaultForwardShader(const MaterialList *list, UInt vtx_flags, Int lod_index, Bool allow);
}  // namespace XN
