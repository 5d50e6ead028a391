#pragma once
// SoundListener: the ear of 3D sound (one global record). Setters store a value and raise its
// change bit only when the value differs; the sound thread's commit takes the raised bits and
// hands exactly those values to the mixer's listener, then commits every deferred 3D value of
// the mixer at once. The defaults face +z with +y up, at the origin, not moving.
//
// Threads: the setters and getters on any thread (the values are under the record's own
// lock); commit on the sound thread only.
#include <mutex>

#include "base/Types.h"
#include "math/Vec.h"

namespace XN {
enum SOUND_LISTENER_CHANGE : Int {
  SOUND_LISTENER_POS = 1,
  SOUND_LISTENER_VEL = 2,
  SOUND_LISTENER_ORIENTATION = 4,
};

class SoundListenerClass {
 public:
  // up is made unit and perpendicular to dir (Orient::fixPerp) before the comparison.
  void orientation(const Vec &dir, const Vec &up);
  void pos(const Vec &pos);
  void vel(const Vec &vel);
  Vec dir() const;
  Vec up() const;
  Vec pos() const;
  Vec vel() const;
  Int changes() const;  // SOUND_LISTENER_CHANGE bits not yet committed

  // Takes the raised bits and sets those values on the mixer's listener, deferred.
  void apply();
  // apply, then, while a device is open, commits the mixer's deferred values.
  void commit();

 private:
  void store(Vec &field, const Vec &value, Int bit);  // when it differs, raising bit
  template <typename T> T get(const T &field) const;

  mutable std::mutex lock_;
  Vec dir_{0, 0, 1}, up_{0, 1, 0}, pos_{0, 0, 0}, vel_{0, 0, 0};
  Int changes_ = 0;
};

extern SoundListenerClass SoundListener;
}  // namespace XN
