/*
 * Keeps the listener's values and a set of change bits under one lock, and passes only the changed
 * values on to the mixer. Setters may run beside apply; the mixer's lock is taken inside this one,
 * never the other way round.
 */
#include "sound/SoundListener.h"

#include "math/Orient.h"
#include "sound/SoundDevice.h"
#include "sound/SoundMixer.h"

namespace XN {
SoundListenerClass SoundListener;

namespace {
using Guard = std::lock_guard<std::mutex>;
}  // namespace

// The corrected up is what gets compared and stored, so repeating a call with the same slanted up
// raises no change.
void SoundListenerClass::orientation(const Vec &dir, const Vec &up) {
  Orient o(dir, up);
  o.fixPerp();
  Guard g(lock_);
  if (dir == dir_ && o.perp == up_) return;
  dir_ = dir;
  up_ = o.perp;
  changes_ |= SOUND_LISTENER_ORIENTATION;
}

void SoundListenerClass::store(Vec &field, const Vec &value, Int bit) {
  Guard g(lock_);
  if (value == field) return;
  field = value;
  changes_ |= bit;
}

template <typename T> T SoundListenerClass::get(const T &field) const {
  Guard g(lock_);
  return field;
}

void SoundListenerClass::pos(const Vec &pos) { store(pos_, pos, SOUND_LISTENER_POS); }
void SoundListenerClass::vel(const Vec &vel) { store(vel_, vel, SOUND_LISTENER_VEL); }
Vec SoundListenerClass::dir() const { return get(dir_); }
Vec SoundListenerClass::up() const { return get(up_); }
Vec SoundListenerClass::pos() const { return get(pos_); }
Vec SoundListenerClass::vel() const { return get(vel_); }
Int SoundListenerClass::changes() const { return get(changes_); }

void SoundListenerClass::apply() {
  SoundMixer &mixer = SoundMix();
  Guard g(lock_);
  if (changes_ & SOUND_LISTENER_POS) mixer.listenerPos(pos_);
  if (changes_ & SOUND_LISTENER_VEL) mixer.listenerVel(vel_);
  if (changes_ & SOUND_LISTENER_ORIENTATION) mixer.listenerOrientation(dir_, up_);
  // Cleared under the same lock that read the bits, so a setter running meanwhile is either fully
  // taken now or kept for the next pass.
  changes_ = 0;
}

void SoundListenerClass::commit() {
  apply();
  // Without a device the values still wait in the mixer for a later commit.
  if (SoundAvailable) SoundMix().commitDeferred();
}
}  // namespace XN
