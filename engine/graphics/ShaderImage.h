#pragma once
// Shader images: the named texture slots that shaders sample, one program-wide object per name
// (the map ShaderImages), and the sampler presets a slot may carry. Game code binds a texture by
// storing ShaderImage::image and chooses a preset by storing ShaderImage::sampler; a technique
// reads both each time it begins (shader/ShaderTech.h).
//
// The stage caches belong here too: StageTextures, the texture last given to each sampler stage,
// so that a technique binds only what changed, and the restore stack of the stages whose sampler
// states a preset changed, which RestoreSamplerStates gives the display's default states again
// after the draw.
//
// Ownership: a slot points to its image and preset without owning them; deleting an Image
// clears the slots that point to it and its stage entries first (shader/ShaderImageHooks).
// Main thread only, except the map's own lock for creation and lookup. Slots never move and stay
// for the program's life.
#include "cache/Map.h"
#include "graphics/ShaderDevice.h"
#include "string/Str8.h"

namespace XN {
class Image;

// Sampler states given to the stage of a shader image each time a technique binds it: the
// filters (SAMPLE_POINT 1, SAMPLE_LINEAR 2) and the address modes (ADDRESS_WRAP 1,
// ADDRESS_CLAMP 3) of u, v and w. The mip filter and anisotropy stay the display's.
struct SamplerPreset {
  Int minFilter, magFilter, addressU, addressV, addressW;

  // Pushes stage onto the restore stack and gives it these states.
  void set(Int stage) const;
};
// The six presets the engine's drawing uses, filled when the main shader is made
// (shader/MainShader.h).
extern SamplerPreset SamplerPresetPoint, SamplerPresetWrap, SamplerPresetWrapU, SamplerPresetClamp, SamplerPresetClouds, SamplerPresetShadow;

struct ShaderImage {
  Str8 name;
  const Image *image = nullptr;           // null: no texture
  const SamplerPreset *sampler = nullptr;  // null: the stage's sampler states are left alone
};

// Points slot (when there is one) at image.
inline void ShaderImageSet(ShaderImage *slot, const Image *image) {
  if (slot) slot->image = image;
}

// The program-wide table of shader images by name (the order of CompareShaderName).
extern Map<Str8, ShaderImage> ShaderImages;

// The texture last given to each stage (all-ones bits: unknown, the next bind always issues).
extern ImageHw *StageTextures[SamplerStages];
// Gives stage the texture unless StageTextures says it has it already.
void StageTexture(Int stage, ImageHw *texture);
// Marks every stage unknown (after the device state was created or reset).
void InvalidateTextureBindings();
// Forgets texture at every stage that has it (before the texture is released, so that a new one
// made at the same address is bound again); null does nothing.
void UnbindTexture(const ImageHw *texture);

// The stages whose sampler states were changed since the last restore, at most 256 (older ones
// are overwritten when more are pushed).
struct SamplerRestoreStackType {
  UShort stages[256];
  Byte count = 0;
};
extern SamplerRestoreStackType SamplerRestoreStack;
// Gives every stage on the stack the display's current default sampler states, last pushed
// first, and empties the stack.
void RestoreSamplerStates();
}  // namespace XN
