#pragma once
// SoundVoice: the sound core's record of one playing sound, and the core's state that sound
// handles (Sound) reach: the started flag, the list of records and the lock that guards it.
//
// So far the record holds the settings a handle gives a sound and the flags a handle reads; the
// stream, the output buffer and the sound thread that plays them, ranks them and removes
// released records are not built yet. The main thread creates, copies and releases records under
// SoundVoiceLock; `changes` is shared with the sound thread and only changed atomically: a value
// is stored before its bit is set.
#include "base/Types.h"
#include "math/Vec.h"
#include "memory/Memx.h"
#include "sound/SoundVolume.h"
#include "string/Str.h"
#include "base/Atomic.h"
#include "thread/SyncLock.h"

namespace XN {
// Bits of SoundVoice::changes: values the sound thread has still to apply, and the release.
enum SOUND_CHANGE : Int {
  SOUND_CHANGE_POS = 0x001,
  SOUND_CHANGE_VEL = 0x002,
  SOUND_CHANGE_RANGE = 0x008,
  SOUND_CHANGE_VOLUME = 0x010,
  SOUND_CHANGE_SPEED = 0x020,
  SOUND_CHANGE_TIME = 0x040,          // time was set
  SOUND_CHANGE_TIME_SETTING = 0x080,  // time is being set (raised before the value is stored)
  SOUND_CHANGE_DELETE = 0x100,        // the handle let go: the next pass removes the record
};

struct SoundVoice {
  Bool playing = false;   // should be heard and advance
  Bool loop = false;      // wraps at the end of the stream
  Bool is3D = false;      // positioned in 3D
  Bool finished = false;  // ended or stopped; never plays again
  Byte group = SOUND_GROUP_FX;
  Int changes = 0;        // SOUND_CHANGE bits, atomic
  Flt volume = 1;         // 0..1
  Flt speed = 1;          // >= 0, 1 = normal
  Flt range = 1;          // 3D distance within which the sound is at full volume
  Flt time = 0;           // playback position in seconds
  Flt fade = 1;           // 0..1
  Flt fadeSpeed = 0;      // fade change per second
  Vec pos{0, 0, 0}, vel{0, 0, 0};
  Str name;               // the sound's file name

  // Gives this record src's settings as the handle's setters would: each value that the sound
  // thread applies raises its change bit when it differs from this record's, after all are stored.
  void copySettings(const SoundVoice &src);
  void release() { AtomicSetBits(changes, SOUND_CHANGE_DELETE); }
};

// Set while the sound system runs (from its start to its shut-down); handles touch no record
// while it is clear.
extern Bool SoundInitialised;
extern SyncLock SoundVoiceLock;        // guards SoundVoices and the creation of records
extern Memx<SoundVoice> SoundVoices;  // every record, in blocks of 32
}  // namespace XN
