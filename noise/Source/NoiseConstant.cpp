/*
 * Stores the constant as f32, so a finer f64 value comes back rounded; a nonzero marker keeps the
 * current value.
 */
#include "NoiseConstant.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
ConstantModule::ConstantModule() { mType = MODULE_CONSTANT; }

void ConstantModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutF32(f, mValue);
}

void ConstantModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  mValue = GetF32(f);
}
}  // namespace noise
