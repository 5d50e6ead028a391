/*
 * Makes a technique usable and sends its state to the device. A technique goes through validate
 * first, then begin, then any number of commits between draws. Linking needs the device's thread,
 * so validate elsewhere only records the owner and begin links later, both under the display lock.
 * The changed flags belong to the shared parameters, not to the technique.
 */
#include "shader/ShaderTech.h"

#include "graphics/Display.h"
#include "graphics/ShaderDevice.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "image/Image.h"
#include "shader/Shader.h"

namespace XN {
ShaderTech *CurrentShaderTech = nullptr;

namespace {
// Going last to first means that where two bindings cover the same register, the earlier one in
// the list is written last and stays.
void Upload(SHADER_STAGE stage, const Mems<ShaderParamBinding> &bindings, Bool changed_only) {
  ShaderDevice &device = ShaderDev();
  for (Int i = bindings.elms() - 1; i >= 0; i--) {
    const ShaderParamBinding &b = bindings[i];
    if (!changed_only || *b.changed) device.registers(stage, b.reg, b.data, *b.countPtr);
  }
}
void ClearFlags(const Mems<ShaderParamBinding> &bindings) {
  for (const ShaderParamBinding &b : bindings) *b.changed = 0;
}
ImageHw *TextureOf(const ShaderImageBinding &b) { return b.image->image ? b.image->image->hw() : nullptr; }
}  // namespace

Bool ShaderTech::usable() const {
  return __atomic_load_n(&program, __ATOMIC_ACQUIRE) || __atomic_load_n(&provisional_, __ATOMIC_ACQUIRE);
}

// The first test avoids the lock in the usual case; the second catches a thread that finished the
// work while this one waited.
Bool ShaderTech::validate(Shader &owner, Str *) {
  if (usable()) return true;
  if (!ShaderDeviceInstalled()) return false;
  SyncLocker locker(D.lock);
  if (usable()) return true;
  // The cast turns -1 into a huge number, so one comparison rejects both negative and too large
  // indices.
  if (UInt(vsIndex) >= UInt(owner.vs.elms()) || UInt(psIndex) >= UInt(owner.ps.elms())) return false;
  if (ShaderDev().ownsThread())
    link(owner);
  else
    __atomic_store_n(&provisional_, &owner, __ATOMIC_RELEASE);
  return true;
}

void ShaderTech::link(Shader &owner) {
  // The program is published before the owner is cleared, so there is no moment in between with
  // neither set.
  __atomic_store_n(&program, owner.program(*this), __ATOMIC_RELEASE);
  __atomic_store_n(&provisional_, nullptr, __ATOMIC_RELEASE);
}

void ShaderTech::begin() {
  CurrentShaderTech = this;
  if (!program) {
    SyncLocker locker(D.lock);  // a worker may be validating it now
    if (Shader *owner = __atomic_load_n(&provisional_, __ATOMIC_ACQUIRE); owner && !program) link(*owner);
  }
  ShaderDevice &device = ShaderDev();
  device.programUse(program);
  for (Int i = images.elms() - 1; i >= 0; i--) {
    const ShaderImageBinding &b = images[i];
    StageTexture(b.stage, TextureOf(b));
    if (b.image->sampler) b.image->sampler->set(b.stage);
  }
  Upload(SHADER_VS, vsParams, false);
  ClearFlags(vsParams);
  Upload(SHADER_PS, psParams, false);
  ClearFlags(psParams);
  device.registersApply();
}

void ShaderTech::commit() {
  Upload(SHADER_VS, vsParams, true);
  Upload(SHADER_PS, psParams, true);
  // Flags are cleared only after both uploads, since clearing after the vertex stage would hide a
  // shared parameter's change from the pixel stage.
  ClearFlags(vsParams);
  ClearFlags(psParams);
  ShaderDev().registersApply();
}

void ShaderTech::commitImages() {
  for (Int i = images.elms() - 1; i >= 0; i--) StageTexture(images[i].stage, TextureOf(images[i]));
}
}  // namespace XN
