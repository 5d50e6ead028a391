/*
 * Saves the control, source 2, by name only; reading restores that name in mControlModuleName and
 * does not look up the module.
 */
#include "NoiseBlend.h"

#include "file/File.h"

namespace noise {
BlendModule::BlendModule() { mType = MODULE_BLEND; }

void BlendModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  const Module *control = getSourceModule(2);
  f.putStr(control ? control->mName : XN::Str());
}

void BlendModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  f.getStr(mControlModuleName);
}
}  // namespace noise
