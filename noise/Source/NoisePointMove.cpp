/*
 * Saves the three axis values as text, behind the common module part and a version of 0.
 */
#include "NoisePointMove.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
void PointMoveModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutText3(f, mAxes.x, mAxes.y, mAxes.z);
}

void PointMoveModule::read(XN::File &f) {
  Module::read(f);
  // Another version leaves the axes unchanged.
  if (f.getInt() != 0) return;
  GetText3(f, mAxes.x, mAxes.y, mAxes.z);
}
}  // namespace noise
