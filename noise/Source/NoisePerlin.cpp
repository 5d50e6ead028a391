/*
 * Saves persistence and scale behind the shared head and reads them back in the same order.
 */
#include "NoiseFileForm.h"
#include "NoisePerlin.h"
#include "file/File.h"

namespace noise {
void PerlinModuleBase::write(XN::File &f) const {
  writeHead(f);
  PutF32(f, mPersistence);
  PutF32(f, mScale);
}

void PerlinModuleBase::read(XN::File &f) {
  // Both values stay as they were.
  if (!readHead(f)) return;
  mPersistence = GetF32(f);
  mScale = GetF32(f);
}
}  // namespace noise
