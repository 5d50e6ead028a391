#include "graphics/ShaderImage.h"

#include <cstdint>

#include "graphics/Display.h"
#include "graphics/ShaderParam.h"
#include "image/Image.h"
#include "image/ImageBindings.h"
#include "thread/ThreadId.h"

namespace XN {
SamplerPreset SamplerPresetPoint, SamplerPresetWrap, SamplerPresetWrapU, SamplerPresetClamp, SamplerPresetClouds, SamplerPresetShadow;

namespace {
Bool ShaderImageCreate(ShaderImage &image, const Str8 &name, Ptr) {
  image.name = name;
  return true;
}

ImageHw *const UnknownTexture = reinterpret_cast<ImageHw *>(~std::uintptr_t(0));

// The thread that owns the slots: the one that ran the program's start-up.
UInt ShaderImagesThread = 0;

// Image::del: no slot may keep pointing to the deleted image. Slots are the main thread's: a
// memory or empty image deleted on another thread was never given to one, and walking them there
// would only race the main thread's binds.
void DetachShaderImages(const Image &image) {
  if ((image.mode() == IMAGE_MODE_MEMORY || image.type() == IMAGE_NONE) && GetThreadId() != ShaderImagesThread) return;
  ShaderImages.lock();
  for (Int i = ShaderImages.elms() - 1; i >= 0; i--) {
    ShaderImage &slot = *static_cast<ShaderImage *>(ShaderImages[i]);
    if (slot.image == &image) slot.image = nullptr;
  }
  ShaderImages.unlock();
}

}  // namespace

Map<Str8, ShaderImage> ShaderImages(64, CompareShaderName, ShaderImageCreate);

ImageHw *StageTextures[SamplerStages];
SamplerRestoreStackType SamplerRestoreStack;

namespace {
// Set once the map exists and taken back before it is destroyed at exit, so an image deleted by
// another object's destructor then never walks a destroyed map.
struct ShaderImageHookSetting {
  ShaderImageHookSetting() {
    ShaderImagesThread = GetThreadId();
    ImageBindingHooks.detachShaderImages = DetachShaderImages;
    ImageBindingHooks.unbindTexture = UnbindTexture;
  }
  ~ShaderImageHookSetting() { ImageBindingHooks = {}; }
} ShaderImageHooksSet;
}  // namespace

void SamplerPreset::set(Int stage) const {
  SamplerRestoreStack.stages[SamplerRestoreStack.count++] = UShort(stage);
  const SamplerStates &display = D.sampler;
  StageSampler states{minFilter, magFilter, display.mipFilter, {addressU, addressV, addressW}, minFilter == SAMPLE_ANISOTROPIC ? display.anisotropy : 1};
  ShaderDev().sampler(stage, states);
}

void RestoreSamplerStates() {
  const SamplerStates &display = D.sampler;
  StageSampler states{display.minFilter, display.magFilter, display.mipFilter, {display.address, display.address, display.address}, display.anisotropy};
  while (SamplerRestoreStack.count > 0) ShaderDev().sampler(SamplerRestoreStack.stages[--SamplerRestoreStack.count], states);
}

void StageTexture(Int stage, ImageHw *texture) {
  if (StageTextures[stage] == texture) return;
  StageTextures[stage] = texture;
  ShaderDev().texture(stage, texture);
}

void InvalidateTextureBindings() {
  for (ImageHw *&t : StageTextures) t = UnknownTexture;
}

void UnbindTexture(const ImageHw *texture) {
  if (!texture) return;
  for (ImageHw *&t : StageTextures)
    if (t == texture) t = nullptr;
}
}  // namespace XN
