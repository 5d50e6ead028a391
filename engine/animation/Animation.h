#pragma once
// An animation clip, so far in its least form: its flags (bit 0 linear keys, bit 1 looping) and
// its length in seconds. Its keys, bones and events, and the reader and writer of its "ANIM" file
// form, come with the animation data itself. Until then load and save go through installed calls
// (AnimationFiles, Installed.h) whose base reads and writes nothing and answers false, so records
// that carry an animation in their files (the import animation record) fail honestly; tests
// install a codec of their own. Not shared between threads while it changes; install the calls
// before any thread loads or saves.
#include "base/Installed.h"
#include "base/Types.h"

namespace XN {
class File;

enum ANIM_FLAG : Byte {
  ANIM_LINEAR = 0x1,  // keys interpolated linearly instead of along the spline
  ANIM_LOOP = 0x2,    // the clip loops
};

struct Animation {
  Byte flags = 0;
  Flt length = 0;  // seconds, >= 0

  void del() { *this = Animation(); }
  // The file form with its magic, through AnimationFiles. A failed read leaves the animation
  // empty; a failed write is false (what the file holds then is the file's concern).
  Bool load(File &f);
  Bool save(File &f) const;
};

struct AnimationFileCalls {
  virtual ~AnimationFileCalls() = default;
  // Read or write the animation's file form at the file's position; false when not done.
  virtual Bool load(Animation &anim, File &f) {
    (void)anim;
    (void)f;
    return false;
  }
  virtual Bool save(const Animation &anim, File &f) {
    (void)anim;
    (void)f;
    return false;
  }
};
extern Installed<AnimationFileCalls> AnimationFiles;
}  // namespace XN
