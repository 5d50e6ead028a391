#pragma once
// SoundPlay: fire-and-forget sounds. Each makes a record of the sound core that plays at once
// and removes itself in the pass after it ends; nothing refers to it. An empty name or a zero
// UID plays nothing. Without a sound device nothing plays and a given source gets its del at
// once. The volume is clamped to 0..1, the group to 0..3, speed and range to >= 0; non-finite
// values leave the default (1, or the origin). The forms with a position play in 3D. Main
// thread only (takes SoundVoiceLock).
#include "base/Types.h"
#include "math/Vec.h"
#include "sound/SoundVolume.h"
#include "string/Str.h"

namespace XN {
struct UID;
struct SoundDataSource;

void SoundPlay(const Str &name, Flt volume = 1, Int group = SOUND_GROUP_FX, Flt speed = 1);
void SoundPlay(const Str &name, const Vec &pos, Flt range = 1, Flt volume = 1, Int group = SOUND_GROUP_FX,
               Flt speed = 1);
// The GUI's click plays through this form with group 0 and speed 1.
void SoundPlay(const UID &id, Flt volume = 1, Int group = SOUND_GROUP_FX, Flt speed = 1);
void SoundPlay(const UID &id, const Vec &pos, Flt range = 1, Flt volume = 1, Int group = SOUND_GROUP_FX,
               Flt speed = 1);
void SoundPlay(SoundDataSource &src, Flt volume = 1, Int group = SOUND_GROUP_FX, Flt speed = 1);
void SoundPlay(SoundDataSource &src, const Vec &pos, Flt range = 1, Flt volume = 1, Int group = SOUND_GROUP_FX,
               Flt speed = 1);
}  // namespace XN
