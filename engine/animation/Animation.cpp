#include "animation/Animation.h"

namespace XN {
constinit Installed<AnimationFileCalls> AnimationFiles;

Bool Animation::load(File &f) {
  if (AnimationFiles.used().load(*this, f)) return true;
  del();
  return false;
}

Bool Animation::save(File &f) const { return AnimationFiles.used().save(*this, f); }
}  // namespace XN
